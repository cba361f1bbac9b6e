#pragma once
// A main window made as the program makes it, with its settings folder in a
// fresh temp folder, and a small map to open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/MapPages.h"
#include "viewer/Ukartolo.h"

namespace kartolo::test {

// Page 0 "Центр": one layer with a square, a network level keyed ROUTESINFO
// and one keyed WATER.  Page 1 "Second": no layers.
std::string TwoPageMapFile();
// A map file that holds no page at all.
std::string PagelessMapFile();

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made and shown; `arguments` as the command line after the program name.
    TMap& Open(std::vector<std::string> arguments = {});
    TMapPages& Pages() const { return *window->ZCMMap->Document()->Pages(); }
    TMapPage& Page(int index) const { return *Pages().Page(index); }
    void MoveOverMap(QPoint at, Qt::MouseButtons held = Qt::NoButton);
    QImage MapPicture() const { return window->ZCMMap->grab().toImage(); }

    std::filesystem::path folder;
    // Outlives the window, as the program's does.
    std::unique_ptr<TViewerSession> session;
    std::unique_ptr<TMap> window;
};

}  // namespace kartolo::test
