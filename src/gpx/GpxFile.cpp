/*
 * Turns route records into GPX text and GPX text back into route records. Writing is one pass over
 * the records. Reading pulls elements from a single XML stream: routes and tracks go through the
 * same style and point helpers, and finished records collect in one list. The first fault is kept
 * as an error text that ends the element loops, and the caller then gets that text without any
 * routes.
 */
#include "gpx/GpxFile.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "base/Cp1251.h"
#include "model/MapObject.h"
#include "viewer/core/RouteParams.h"
#include "viewer/core/RouteRecords.h"

namespace kartolo {
namespace {

const QString GpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/1");

QString ColorText(int32_t colour)
{
    // Unsigned, so the shifts bring in no sign bits. Red is the lowest byte and the top byte is
    // dropped: 0x000080FF becomes "#FF8000".
    const auto c = uint32_t(colour);
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// "#RRGGBB" to 0x00BBGGRR; the fallback for anything else.
int32_t ColorFromText(const QString& text, int32_t fallback)
{
    bool ok = false;
    const uint32_t rgb = text.startsWith('#') && text.size() == 7 ? text.mid(1).toUInt(&ok, 16) : 0;
    if (!ok) return fallback;
    // Swaps the outer bytes and leaves green in place: 0xFF8000 gives 0xFF | 0x8000 | 0, which is
    // 0x000080FF.
    return int32_t(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Nine significant digits give every float back exactly.
QString Degrees(double value) { return QString::number(value, 'g', 9); }

void WriteRoute(QXmlStreamWriter& xml, const TRouteRecord& route)
{
    xml.writeStartElement(GpxNamespace, "rte");
    xml.writeTextElement(GpxNamespace, "name",
                         QString::fromStdString(Cp1251::ToUtf8(route.Text(MapObjectParam::Name))));
    // GPX 1.1 fixes the order of a route's children: the name, then the extensions, then the
    // points.
    xml.writeStartElement(GpxNamespace, "extensions");
    xml.writeStartElement(GpxRouteNamespace, "route");
    xml.writeAttribute("color", ColorText(route.Color));
    // Only the low byte of LineWord goes out, which matches the 0 to 255 that ReadStyle accepts.
    xml.writeAttribute("width", QString::number(route.LineWord & 0xFF));
    xml.writeEndElement();
    xml.writeEndElement();
    for (const TGeoPoint& top : route.Tops) {
        xml.writeStartElement(GpxNamespace, "rtept");
        // Subtracting from 0.0 instead of negating writes the equator as 0, not -0.
        xml.writeAttribute("lat", Degrees(0.0 - double(top.Lat)));
        xml.writeAttribute("lon", Degrees(double(top.Lon)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// One pass over the document; the first fault ends it.
class TGpxReader {
public:
    explicit TGpxReader(const QByteArray& data) : m_xml(data) {}

    TGpxContent Read()
    {
        // A file that ends before any element (an empty one) is simply no GPX.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("gpx"))
            return Fail(m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError
                            ? Damage(m_xml.errorString())
                            : NotGpx());
        // The error is tested first because a bad point leaves the stream inside its element,
        // where reading on would lose the nesting.
        while (m_error.empty() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("rte"))
                ReadRoute();
            else if (m_xml.name() == QLatin1String("trk"))
                ReadTrack();
            else
                m_xml.skipCurrentElement();
        }
        // readNextStartElement returns false both at a closing tag and on malformed XML, so the
        // stream has to be asked which it was.
        if (m_error.empty() && m_xml.hasError()) m_error = Damage(m_xml.errorString());
        if (!m_error.empty()) return Fail(m_error);
        TGpxContent content;
        content.Routes = std::move(m_routes);
        return content;
    }

private:
    static std::string NotGpx() { return "Файл не является файлом GPX."; }
    // The line is where the stream stands at the call, so this has to be called before anything
    // more is read.
    std::string Damage(const QString& why) const
    {
        return "Файл GPX повреждён (строка " + std::to_string(m_xml.lineNumber()) + "): " + why.toStdString();
    }
    static TGpxContent Fail(std::string error)
    {
        TGpxContent content;
        content.Error = std::move(error);
        return content;
    }

    struct Style {
        QString Name;
        int32_t Color = TRouteParams().Color;
        int32_t Width = TRouteParams().Width;
    };

    void ReadRoute()
    {
        Style style;
        TRouteRecord route;
        while (m_error.empty() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("rtept"))
                ReadPoint(route);
            else if (!ReadStyle(style))
                m_xml.skipCurrentElement();
        }
        // The style is applied after the loop, so a name or extension counts even when it follows
        // the points.
        Keep(std::move(route), style);
    }

    void ReadTrack()
    {
        Style style;
        // Segments wait here until the track ends, because the style and the number of segments,
        // which decides the names, are known only then.
        std::vector<TRouteRecord> segments;
        while (m_error.empty() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("trkseg"))
                segments.push_back(ReadSegment());
            else if (!ReadStyle(style))
                m_xml.skipCurrentElement();
        }
        for (size_t i = 0; i < segments.size(); ++i) {
            Style segment = style;
            // Empty segments are counted too: of three segments with an empty second, Keep drops
            // that one and the names end in "(1)" and "(3)".
            if (segments.size() > 1) segment.Name += QStringLiteral(" (%1)").arg(i + 1);
            Keep(std::move(segments[i]), segment);
        }
    }

    TRouteRecord ReadSegment()
    {
        TRouteRecord route;
        while (m_error.empty() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("trkpt"))
                ReadPoint(route);
            else
                m_xml.skipCurrentElement();
        }
        return route;
    }

    // A name or our extension; false for anything else.
    bool ReadStyle(Style& style)
    {
        if (m_xml.name() == QLatin1String("name")) {
            style.Name = m_xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            return true;
        }
        if (m_xml.name() != QLatin1String("extensions")) return false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.namespaceUri() == QLatin1String(GpxRouteNamespace) && m_xml.name() == QLatin1String("route")) {
                const QXmlStreamAttributes attributes = m_xml.attributes();
                style.Color = ColorFromText(attributes.value("color").toString(), style.Color);
                bool ok = false;
                const int width = attributes.value("width").toInt(&ok);
                if (ok && width >= 0 && width <= 255) style.Width = width;
            }
            // Needed for our own element as well: its end tag must be consumed, or the loop would
            // take it for the end of the extensions.
            m_xml.skipCurrentElement();
        }
        return true;
    }

    void ReadPoint(TRouteRecord& route)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        bool latOk = false, lonOk = false;
        const double lat = attributes.value("lat").toDouble(&latOk);
        const double lon = attributes.value("lon").toDouble(&lonOk);
        if (!latOk || !lonOk || lat < -90 || lat > 90 || lon < -180 || lon > 180) {
            m_error = Damage("точка без правильных lat и lon");
            return;
        }
        route.Tops.push_back({float(0.0 - lat), float(lon)});
        // Passes over the point's children up to its end tag, from where the calling loop can go
        // on to the next sibling.
        m_xml.skipCurrentElement();
    }

    void Keep(TRouteRecord route, const Style& style)
    {
        // Besides routes without points, this drops the partly read one when a fault has ended the
        // loop.
        if (!m_error.empty() || route.Tops.empty()) return;
        route.Color = style.Color;
        route.LineWord = style.Width;
        route.CaptionSize = TMapObject::DefaultCaptionSize;
        route.SetText(MapObjectParam::Key, UserRouteKey);
        route.SetText(MapObjectParam::Name,
                      Cp1251::FromUtf8(style.Name.isEmpty() ? TRouteParams().Name : style.Name.toStdString()));
        m_routes.push_back(std::move(route));
    }

    QXmlStreamReader m_xml;
    std::vector<TRouteRecord> m_routes;
    std::string m_error;
};

}  // namespace

std::vector<uint8_t> WriteGpx(const std::vector<TRouteRecord>& routes)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    // Declared before any element is open, so both namespaces land on gpx and the elements below
    // it need no declarations of their own.
    xml.writeDefaultNamespace(GpxNamespace);
    xml.writeNamespace(GpxRouteNamespace, "kartolo");
    xml.writeStartDocument();
    xml.writeStartElement(GpxNamespace, "gpx");
    xml.writeAttribute("version", "1.1");
    xml.writeAttribute("creator", "Kartolo");
    for (const TRouteRecord& route : routes)
        if (route.Tag == RouteRecordTag) WriteRoute(xml, route);
    xml.writeEndElement();
    xml.writeEndDocument();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TGpxContent ReadGpx(std::span<const uint8_t> bytes)
{
    // Wraps the caller's bytes without a copy; they have to stay in place only until Read returns,
    // since the result keeps no reference to them.
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return TGpxReader(data).Read();
}

}  // namespace kartolo
