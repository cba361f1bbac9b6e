#pragma once
// The form controls that are a standard widget with a property store and
// nothing more of their own: label, button, combo box, group box, check
// box, radio button, edit, memo and list box.  Sizes at creation are the
// ones a form designer gives each kind.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "formlang/WidgetFont.h"
#include "formlang/WidgetStrings.h"
#include "formlang/ZDControl.h"

namespace kartolo {

// Transparent, not sized by its text, top-left aligned; with the design
// marks on it shows a small black square at each corner.
class TZDLabel final : public QLabel, public TZDControl {
public:
    explicit TZDLabel(QWidget* parent);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TWidgetFont m_font{*this};
};

class TZDButton final : public QPushButton, public TZDControl {
public:
    explicit TZDButton(QWidget* parent);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;

private:
    TWidgetFont m_font{*this};
};

class TZDComboBox final : public QComboBox, public TZDControl {
public:
    explicit TZDComboBox(QWidget* parent);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;
    void ObjectLoaded(TDesignProperty property) override;

private:
    TWidgetFont m_font{*this};
    TWidgetStrings m_items{static_cast<QComboBox*>(this)};
};

class TZDGroupBox final : public QGroupBox, public TZDControl {
public:
    explicit TZDGroupBox(QWidget* parent);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;
};

// The check box and the radio button share their properties.
template <class Button>
class TZDCheckControl : public Button, public TZDControl {
public:
    TZDCheckControl(QWidget* parent, TZDClass cls, QSize size);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;

private:
    TWidgetFont m_font{*this};
};

class TZDCheckBox final : public TZDCheckControl<QCheckBox> {
public:
    explicit TZDCheckBox(QWidget* parent) : TZDCheckControl(parent, TZDClass::CheckBox, {97, 17}) {}
};

class TZDRadioButton final : public TZDCheckControl<QRadioButton> {
public:
    explicit TZDRadioButton(QWidget* parent) : TZDCheckControl(parent, TZDClass::RadioButton, {113, 17}) {}
};

class TZDEdit final : public QLineEdit, public TZDControl {
public:
    explicit TZDEdit(QWidget* parent);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;

private:
    TWidgetFont m_font{*this};
    // 0 when the text is shown as it is.
    char m_passwordChar = 0;
};

class TZDMemo final : public QPlainTextEdit, public TZDControl {
public:
    explicit TZDMemo(QWidget* parent);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;

private:
    TWidgetFont m_font{*this};
    TWidgetStrings m_lines{static_cast<QPlainTextEdit*>(this)};
};

class TZDListBox final : public QListWidget, public TZDControl {
public:
    explicit TZDListBox(QWidget* parent);

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;

private:
    TWidgetFont m_font{*this};
    TWidgetStrings m_items{static_cast<QListWidget*>(this)};
};

}  // namespace kartolo
