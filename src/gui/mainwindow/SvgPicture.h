#pragma once

#include <QBrush>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

class QPainter;
class QXmlStreamAttributes;

// A drawing read from an SVG file. The build has no Qt SVG module, so this reads the plain shapes
// the bundled pictures are written in: svg, g, path (M L H V C S Q T Z), rect, circle, ellipse,
// line, polyline and polygon, with flat fill and stroke. A file with anything else is invalid,
// so a picture never shows half drawn.
class SvgPicture final
{
public:
    static SvgPicture fromFile(const QString &path);
    static SvgPicture fromData(const QByteArray &data);

    bool isValid() const { return m_error.isEmpty(); }
    // Why the file could not be read; empty when valid.
    QString error() const { return m_error; }
    // Scales the view box onto target.
    void paint(QPainter &painter, const QRectF &target) const;

private:
    struct Style
    {
        QBrush fill = Qt::black;
        // No stroke until one is named; then SVG's butt caps and miter joins.
        QPen stroke = QPen(Qt::black, 1.0, Qt::NoPen, Qt::FlatCap, Qt::MiterJoin);
        qreal opacity = 1.0;
        Qt::FillRule fillRule = Qt::WindingFill;
    };
    struct Shape
    {
        QPainterPath path;
        Style style;
    };

    void read(const QByteArray &data);
    bool readShape(const QString &element, const QXmlStreamAttributes &attributes,
                   const Style &style);
    bool readStyle(const QXmlStreamAttributes &attributes, Style &style);

    QRectF m_viewBox;
    QList<Shape> m_shapes;
    QString m_error;
};
