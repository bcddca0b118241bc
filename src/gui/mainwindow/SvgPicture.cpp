/*
 * Reads a small part of SVG into a list of filled and stroked QPainterPaths and paints them scaled
 * into a target rectangle. read walks the XML with a stack of inherited styles. readStyle folds
 * each element's presentation attributes into a copy of its parent's style, and readShape turns
 * the basic shapes and path data into paths. Path data goes through PathWriter, which keeps the
 * current point and the last control point from one segment to the next. Malformed numbers, an
 * element it cannot draw, or a presentation value it cannot draw stops reading, records an error
 * and drops every shape read so far. paint maps the view box onto the target and draws the shapes
 * in document order.
 */
#include "gui/mainwindow/SvgPicture.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

namespace {

// The numbers of a path, point list or view box, in order; nullopt on anything but numbers,
// commas and spaces.
std::optional<QList<qreal>> numbers(const QString &text)
{
    // An optional comma with spaces around it, then a number with an optional sign, a fraction and
    // an exponent. The anchored match must start where the last one ended, so "10,-5.5 1e2" gives
    // 10, -5.5 and 100, "1-2" gives 1 and -2, and "1,,2" fails at the second comma.
    static const QRegularExpression number(
        QStringLiteral(R"(\s*,?\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    QList<qreal> values;
    qsizetype at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch match =
            number.match(text, at, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return text.mid(at).trimmed().isEmpty() ? std::optional(values) : std::nullopt;
        values.append(match.captured(1).toDouble());
        at = match.capturedEnd(0);
    }
    return values;
}

// The count of numbers one segment of each command takes. Z, and any letter not listed, takes
// none.
int arity(QChar command)
{
    switch (command.unicode()) {
    case u'H':
    case u'V':
        return 1;
    case u'M':
    case u'L':
    case u'T':
        return 2;
    case u'S':
    case u'Q':
        return 4;
    case u'C':
        return 6;
    }
    return 0;
}

// Draws path commands one segment at a time, keeping what the next segment continues from.
class PathWriter
{
public:
    // values holds the segment's numbers, as many as the command's arity.
    void add(QChar op, const qreal *values)
    {
        const bool relative = op.isLower();
        const QChar kind = op.toUpper();
        const QPointF current = m_path.currentPosition();
        // Reads the pair starting at values[n], offset by the current point for lowercase
        // commands.
        const auto point = [&](int n) {
            const QPointF p(values[n], values[n + 1]);
            return relative ? current + p : p;
        };
        // S continues a cubic curve smoothly, T a quadratic one; otherwise the control point is
        // the current point.
        const bool smooth = kind == u'S' ? (m_previous == u'C' || m_previous == u'S')
                                         : (m_previous == u'Q' || m_previous == u'T');
        // Example: with the current point at (10,10) and the last control point at (6,8), the
        // reflection is (14,12). When the previous command does not match, the first control point
        // is the current point itself.
        const QPointF reflected = smooth ? 2 * current - m_lastControl : current;
        switch (kind.unicode()) {
        case u'M':
            // Further pairs after a move are lines.
            if (m_previous == u'M' && m_moveHasPairs)
                m_path.lineTo(point(0));
            else
                m_path.moveTo(point(0));
            break;
        case u'L':
            m_path.lineTo(point(0));
            break;
        case u'H':
            // An absolute H takes its value as x; a relative one adds the value to the current x.
            // V treats y the same way.
            m_path.lineTo((relative ? current.x() : 0) + values[0], current.y());
            break;
        case u'V':
            m_path.lineTo(current.x(), (relative ? current.y() : 0) + values[0]);
            break;
        case u'C':
            m_lastControl = point(2);
            m_path.cubicTo(point(0), m_lastControl, point(4));
            break;
        case u'S':
            m_lastControl = point(0);
            m_path.cubicTo(reflected, m_lastControl, point(2));
            break;
        case u'Q':
            m_lastControl = point(0);
            m_path.quadTo(m_lastControl, point(2));
            break;
        case u'T':
            m_lastControl = reflected;
            m_path.quadTo(m_lastControl, point(0));
            break;
        case u'Z':
            m_path.closeSubpath();
            break;
        }
        // The uppercase kind is stored, so relative and absolute curves count alike for smoothing.
        // After a Z, the next S or T is not smooth.
        m_previous = kind;
    }
    // A new command letter: a following M pair starts a new subpath.
    void startCommand() { m_moveHasPairs = false; }
    void pairDone() { m_moveHasPairs = true; }

    QPainterPath path() const { return m_path; }

private:
    QPainterPath m_path;
    QPointF m_lastControl; // reflected by S and T
    QChar m_previous;
    bool m_moveHasPairs = false;
};

// Path data of the commands M L H V C S Q T Z, absolute and relative; nullopt on any other.
std::optional<QPainterPath> pathData(const QString &data)
{
    // command splits the data into a letter and the text up to the next letter. allowed rejects
    // the data first, so an unsupported letter such as A fails instead of being skipped by
    // globalMatch.
    static const QRegularExpression command(QStringLiteral("([MmLlHhVvCcSsQqTtZz])([^A-Za-z]*)"));
    static const QRegularExpression allowed(
        QStringLiteral(R"(^[MmLlHhVvCcSsQqTtZz0-9eE.,+\-\s]*$)"));
    if (!allowed.match(data).hasMatch())
        return std::nullopt;
    PathWriter writer;
    for (const QRegularExpressionMatch &match : command.globalMatch(data)) {
        const QChar op = match.captured(1).at(0);
        const std::optional<QList<qreal>> values = numbers(match.captured(2));
        const int count = arity(op.toUpper());
        // Z must carry no numbers; every other command needs a non-empty multiple of its arity. "L
        // 1 2 3" has 3 numbers for an arity of 2, so it gives nullopt.
        if (!values ||
            (count == 0 ? !values->isEmpty() : values->isEmpty() || values->size() % count != 0))
            return std::nullopt;
        writer.startCommand();
        // Z gets one add with no values; its branch never reads them.
        if (count == 0)
            writer.add(op, nullptr);
        for (qsizetype i = 0; i < values->size(); i += count) {
            writer.add(op, values->constData() + i);
            writer.pairDone();
        }
    }
    return writer.path();
}

std::optional<QPolygonF> points(const QString &text)
{
    const std::optional<QList<qreal>> values = numbers(text);
    // Needs at least two points and a whole number of pairs; "0 0 10" gives nullopt.
    if (!values || values->size() < 4 || values->size() % 2 != 0)
        return std::nullopt;
    QPolygonF polygon;
    for (qsizetype i = 0; i < values->size(); i += 2)
        polygon.append(QPointF(values->at(i), values->at(i + 1)));
    return polygon;
}

qreal number(const QXmlStreamAttributes &attributes, const char *name)
{
    // A missing or non-numeric attribute reads as 0.
    return attributes.value(QLatin1String(name)).toDouble();
}

// A paint of "none" or a colour; nullopt for anything else (gradients, currentColor).
std::optional<QColor> paintColour(QStringView text)
{
    // "none" becomes a transparent colour, and readStyle turns a zero alpha into no brush or no
    // pen. A value that QColor cannot parse, such as currentColor, gives nullopt.
    if (text == QLatin1String("none"))
        return QColor(Qt::transparent);
    const QColor colour = QColor::fromString(text);
    return colour.isValid() ? std::optional(colour) : std::nullopt;
}

} // namespace

// A file that cannot be opened reports the path and the system's error. Other errors get the path
// prefixed once; the startsWith check stops an open error from carrying it twice.
SvgPicture SvgPicture::fromFile(const QString &path)
{
    QFile file(path);
    SvgPicture picture;
    if (!file.open(QIODevice::ReadOnly))
        picture.m_error = QStringLiteral("%1: %2").arg(path, file.errorString());
    else
        picture.read(file.readAll());
    if (!picture.isValid() && !picture.m_error.startsWith(path))
        picture.m_error = path + QStringLiteral(": ") + picture.m_error;
    return picture;
}

// Errors from raw data carry no path.
SvgPicture SvgPicture::fromData(const QByteArray &data)
{
    SvgPicture picture;
    picture.read(data);
    return picture;
}

// The style stack starts with the default style. Each start element pushes, and each end element
// pops, so the last entry is always the style of the element being read. skipCurrentElement
// consumes a title's or desc's end element as well, so the stack stays balanced.
void SvgPicture::read(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    QList<Style> styles{Style()};
    while (!xml.atEnd() && m_error.isEmpty()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            styles.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        if (element == QLatin1String("title") || element == QLatin1String("desc")) {
            xml.skipCurrentElement();
            continue;
        }
        Style style = styles.constLast();
        // readStyle has already set m_error when it fails, so the loop ends here.
        if (!readStyle(xml.attributes(), style))
            break;
        styles.append(style);
        if (element == QLatin1String("svg")) {
            const std::optional<QList<qreal>> box =
                numbers(xml.attributes().value(QLatin1String("viewBox")).toString());
            // Needs four numbers with a positive width and height, such as "0 0 24 24". Without
            // them, reading stops with an error.
            if (box && box->size() == 4 && box->at(2) > 0 && box->at(3) > 0)
                m_viewBox = QRectF(box->at(0), box->at(1), box->at(2), box->at(3));
            else
                m_error = QStringLiteral("the svg element needs a view box");
        } else if (element != QLatin1String("g") && !readShape(element, xml.attributes(), style)) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("line %1: <%2> is not drawn here")
                              .arg(xml.lineNumber())
                              .arg(element);
        }
    }
    // An XML error is reported only when no earlier error was recorded.
    if (m_error.isEmpty() && xml.hasError())
        m_error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    // m_viewBox stays empty when no svg element with a valid view box was read.
    if (m_error.isEmpty() && m_viewBox.isEmpty())
        m_error = QStringLiteral("no svg element");
    // Shapes read before an error are dropped, so a failed picture holds no shapes.
    if (!m_error.isEmpty())
        m_shapes.clear();
}

bool SvgPicture::readStyle(const QXmlStreamAttributes &attributes, Style &style)
{
    // Attributes other than the ones tested below are ignored and leave ok true.
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.name();
        const QStringView value = attribute.value();
        bool ok = true;
        if (name == QLatin1String("fill") || name == QLatin1String("stroke")) {
            const std::optional<QColor> colour = paintColour(value);
            ok = colour.has_value();
            if (ok && name == QLatin1String("fill"))
                style.fill = colour->alpha() ? QBrush(*colour) : QBrush(Qt::NoBrush);
            else if (ok)
                style.stroke.setStyle(colour->alpha() ? Qt::SolidLine : Qt::NoPen);
            if (ok && name == QLatin1String("stroke") && colour->alpha())
                style.stroke.setColor(*colour);
        } else if (name == QLatin1String("stroke-width")) {
            style.stroke.setWidthF(value.toDouble(&ok));
        } else if (name == QLatin1String("stroke-linecap")) {
            static const QHash<QString, Qt::PenCapStyle> caps = {
                {QStringLiteral("butt"), Qt::FlatCap},
                {QStringLiteral("round"), Qt::RoundCap},
                {QStringLiteral("square"), Qt::SquareCap}};
            // An unknown cap or join value still reaches the setter, but the whole style is
            // discarded because readStyle returns false.
            ok = caps.contains(value.toString());
            style.stroke.setCapStyle(caps.value(value.toString()));
        } else if (name == QLatin1String("stroke-linejoin")) {
            static const QHash<QString, Qt::PenJoinStyle> joins = {
                {QStringLiteral("miter"), Qt::MiterJoin},
                {QStringLiteral("round"), Qt::RoundJoin},
                {QStringLiteral("bevel"), Qt::BevelJoin}};
            ok = joins.contains(value.toString());
            style.stroke.setJoinStyle(joins.value(value.toString()));
        } else if (name == QLatin1String("opacity")) {
            // Opacity multiplies into the inherited value; a group at 0.5 holding a shape at 0.5
            // paints at 0.25.
            style.opacity *= value.toDouble(&ok);
        } else if (name == QLatin1String("fill-rule")) {
            ok = value == QLatin1String("evenodd") || value == QLatin1String("nonzero");
            // Anything other than evenodd leaves the winding rule in place, and ok rejects values
            // other than the two names.
            style.fillRule = value == QLatin1String("evenodd") ? Qt::OddEvenFill : Qt::WindingFill;
        }
        if (!ok) {
            m_error = QStringLiteral("%1=\"%2\" is not drawn here").arg(name, value);
            return false;
        }
    }
    return true;
}

// Appends one shape in the given style for a known element. Missing numeric attributes read as 0.
bool SvgPicture::readShape(const QString &element, const QXmlStreamAttributes &attributes,
                           const Style &style)
{
    QPainterPath path;
    if (element == QLatin1String("path")) {
        const std::optional<QPainterPath> data =
            pathData(attributes.value(QLatin1String("d")).toString());
        if (!data) {
            m_error = QStringLiteral("path data \"%1\" is not drawn here")
                          .arg(attributes.value(QLatin1String("d")));
            return false;
        }
        path = *data;
    } else if (element == QLatin1String("rect")) {
        const QRectF rect(number(attributes, "x"), number(attributes, "y"),
                          number(attributes, "width"), number(attributes, "height"));
        const qreal rx = number(attributes, "rx");
        const qreal ry =
            attributes.hasAttribute(QLatin1String("ry")) ? number(attributes, "ry") : rx;
        path.addRoundedRect(rect, rx, ry);
    } else if (element == QLatin1String("circle")) {
        const qreal r = number(attributes, "r");
        path.addEllipse(QPointF(number(attributes, "cx"), number(attributes, "cy")), r, r);
    } else if (element == QLatin1String("ellipse")) {
        path.addEllipse(QPointF(number(attributes, "cx"), number(attributes, "cy")),
                        number(attributes, "rx"), number(attributes, "ry"));
    } else if (element == QLatin1String("line")) {
        path.moveTo(number(attributes, "x1"), number(attributes, "y1"));
        path.lineTo(number(attributes, "x2"), number(attributes, "y2"));
    } else if (element == QLatin1String("polyline") || element == QLatin1String("polygon")) {
        const std::optional<QPolygonF> polygon =
            points(attributes.value(QLatin1String("points")).toString());
        if (!polygon) {
            m_error = QStringLiteral("the points of <%1> are not a list of pairs").arg(element);
            return false;
        }
        path.addPolygon(*polygon);
        // A polygon is closed back to its first point; a polyline stays open.
        if (element == QLatin1String("polygon"))
            path.closeSubpath();
    } else {
        return false;
    }
    // The fill rule is set on each path, so it follows the element's own inherited style.
    path.setFillRule(style.fillRule);
    // A line encloses nothing, so only its stroke shows.
    Style shapeStyle = style;
    if (element == QLatin1String("line"))
        shapeStyle.fill = Qt::NoBrush;
    m_shapes.append({path, shapeStyle});
    return true;
}

// Draws nothing for an invalid picture. save and restore leave the caller's transform, pen, brush
// and opacity as they were.
void SvgPicture::paint(QPainter &painter, const QRectF &target) const
{
    if (!isValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translate, scale, then move the view box origin to zero. For example, a 0 0 24 24 view box
    // painted into a 48 by 48 target at (10,10) puts the point (12,12) at (34,34).
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_viewBox.width(), target.height() / m_viewBox.height());
    painter.translate(-m_viewBox.topLeft());
    const qreal opacity = painter.opacity();
    for (const Shape &shape : m_shapes) {
        // Each shape's opacity multiplies the opacity the painter had on entry, not the previous
        // shape's.
        painter.setOpacity(opacity * shape.style.opacity);
        painter.setBrush(shape.style.fill);
        painter.setPen(shape.style.stroke);
        painter.drawPath(shape.path);
    }
    painter.restore();
}
