#include "gui/mainwindow/Pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Every picture is drawn on a 16 by 16 grid and scaled to the size asked for.
using Draw = std::function<void(QPainter &)>;

const QColor Outline(40, 48, 64);

class PaintedIconEngine final : public QIconEngine
{
public:
    explicit PaintedIconEngine(Draw draw) : m_draw(std::move(draw)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        m_draw(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), pixmap.size()), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine *clone() const override { return new PaintedIconEngine(m_draw); }

private:
    Draw m_draw;
};

QIcon painted(Draw draw)
{
    return QIcon(new PaintedIconEngine(std::move(draw)));
}

QBrush shade(const QColor &colour, const QRectF &area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, colour.lighter(135));
    gradient.setColorAt(1, colour.darker(110));
    return gradient;
}

void outlined(QPainter &p, const QColor &fill, const QRectF &area)
{
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(shade(fill, area));
}

void medal(QPainter &p, const QColor &metal, int place)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 101, 164));
    p.drawPolygon(QPolygonF({{4, 0.5}, {7.5, 0.5}, {9, 6}, {6.5, 6.5}}));
    p.setBrush(QColor(204, 0, 0));
    p.drawPolygon(QPolygonF({{8.5, 0.5}, {12, 0.5}, {9.5, 6.5}, {7, 6}}));
    const QRectF disc(2.5, 5, 11, 10.5);
    outlined(p, metal, disc);
    p.drawEllipse(disc);
    QFont font;
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Outline);
    p.drawText(disc, Qt::AlignCenter, QString::number(place));
}

void arrow(QPainter &p, bool up)
{
    const QColor colour = up ? QColor(46, 160, 67) : QColor(214, 48, 49);
    QPolygonF shape({{8, 1}, {14.5, 8}, {10.5, 8}, {10.5, 15}, {5.5, 15}, {5.5, 8}, {1.5, 8}});
    if (!up) {
        for (QPointF &point : shape)
            point.setY(16 - point.y());
    }
    outlined(p, colour, shape.boundingRect());
    p.drawPolygon(shape);
}

void trophy(QPainter &p)
{
    const QColor gold(240, 190, 40);
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(0.8, 2.5, 5, 5), 90 * 16, 180 * 16);
    p.drawArc(QRectF(10.2, 2.5, 5, 5), 270 * 16, 180 * 16);
    QPainterPath cup;
    cup.moveTo(3.5, 1.5);
    cup.lineTo(12.5, 1.5);
    cup.cubicTo(12.5, 8, 10, 10, 8, 10);
    cup.cubicTo(6, 10, 3.5, 8, 3.5, 1.5);
    outlined(p, gold, cup.boundingRect());
    p.drawPath(cup);
    p.drawRect(QRectF(7, 10, 2, 2.5));
    p.drawRoundedRect(QRectF(4, 12.5, 8, 2.5), 1, 1);
}

void note(QPainter &p)
{
    QPolygonF sheet({{2.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {2.5, 14.5}});
    outlined(p, QColor(255, 233, 120), sheet.boundingRect());
    p.drawPolygon(sheet);
    p.drawPolyline(QPolygonF({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}));
    p.setPen(QPen(QColor(140, 110, 30), 0.8));
    for (qreal y : {7.0, 9.5, 12.0})
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void cross(QPainter &p, const QRectF &area)
{
    p.setPen(QPen(QColor(200, 30, 30), area.width() / 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(area.topLeft(), area.bottomRight());
    p.drawLine(area.topRight(), area.bottomLeft());
}

void person(QPainter &p, const QPointF &at, const QColor &colour, qreal size = 1.0)
{
    outlined(p, colour, QRectF(at, QSizeF(8, 14) * size));
    p.drawEllipse(QRectF(at.x() + 2 * size, at.y(), 5 * size, 5 * size));
    QPainterPath body;
    body.moveTo(at.x(), at.y() + 13.5 * size);
    body.cubicTo(at.x(), at.y() + 6 * size, at.x() + 9 * size, at.y() + 6 * size, at.x() + 9 * size,
                 at.y() + 13.5 * size);
    body.closeSubpath();
    p.drawPath(body);
}

void sheet(QPainter &p)
{
    outlined(p, QColor(250, 250, 250), QRectF(2.5, 1.5, 11, 13));
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
}

void listLines(QPainter &p)
{
    sheet(p);
    p.setPen(QPen(QColor(70, 110, 180), 1.2));
    for (qreal y : {4.5, 7.0, 9.5, 12.0})
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void bars(QPainter &p, bool horizontal, const QColor &colour)
{
    const qreal lengths[] = {11, 7, 13};
    for (int i = 0; i < 3; ++i) {
        const qreal offset = 1.5 + i * 4.5;
        const QRectF bar = horizontal ? QRectF(1.5, offset, lengths[i], 3.5)
                                      : QRectF(offset, 14.5 - lengths[i], 3.5, lengths[i]);
        outlined(p, colour, bar);
        p.drawRect(bar);
    }
}

void circleArrows(QPainter &p)
{
    const QColor blue(52, 120, 200);
    p.setPen(QPen(blue, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 150 * 16);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 280 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({{9.5, 0.5}, {13, 3}, {9, 5.5}}));
    p.drawPolygon(QPolygonF({{6.5, 15.5}, {3, 13}, {7, 10.5}}));
}

void cylinder(QPainter &p, const QColor &colour)
{
    outlined(p, colour, QRectF(2.5, 1.5, 11, 13));
    QPainterPath body;
    body.addRect(QRectF(2.5, 3.5, 11, 9.5));
    body.addEllipse(QRectF(2.5, 11, 11, 4));
    p.setPen(Qt::NoPen);
    p.drawPath(body.simplified());
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2.5, 3.5), QPointF(2.5, 13));
    p.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 13));
    p.drawArc(QRectF(2.5, 11, 11, 4), 180 * 16, 180 * 16);
    p.drawArc(QRectF(2.5, 6.5, 11, 4), 180 * 16, 180 * 16);
    p.setBrush(colour.lighter(140));
    p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
}

void playDisc(QPainter &p, const QColor &colour)
{
    outlined(p, colour, QRectF(1, 1, 14, 14));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{6, 4.5}, {11.5, 8}, {6, 11.5}}));
}

void globe(QPainter &p)
{
    const QRectF ball(1, 1, 12, 12);
    outlined(p, QColor(70, 150, 220), ball);
    p.drawEllipse(ball);
    p.setPen(QPen(QColor(230, 240, 255), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 1, 6, 12));
    p.drawLine(QPointF(1, 7), QPointF(13, 7));
}

void badge(QPainter &p, const QColor &colour)
{
    outlined(p, colour, QRectF(8.5, 8.5, 7, 7));
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
}

void downArrow(QPainter &p, const QRectF &area, const QColor &colour)
{
    const qreal w = area.width();
    const qreal h = area.height();
    const qreal x = area.x();
    const qreal y = area.y();
    QPolygonF shape({{x + w * 0.3, y},
                     {x + w * 0.7, y},
                     {x + w * 0.7, y + h * 0.5},
                     {x + w, y + h * 0.5},
                     {x + w * 0.5, y + h},
                     {x, y + h * 0.5},
                     {x + w * 0.3, y + h * 0.5}});
    outlined(p, colour, area);
    p.drawPolygon(shape);
}

void stopwatch(QPainter &p, const QColor &left, const QColor &right)
{
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(QColor(160, 160, 170));
    p.drawRect(QRectF(6.5, 0.5, 3, 2));
    const QRectF face(1.5, 2.5, 13, 13);
    p.setBrush(Qt::white);
    p.drawEllipse(face);
    p.setPen(Qt::NoPen);
    p.setBrush(left);
    p.drawPie(face.adjusted(1.5, 1.5, -1.5, -1.5), 90 * 16, 180 * 16);
    p.setBrush(right);
    p.drawPie(face.adjusted(1.5, 1.5, -1.5, -1.5), 270 * 16, 180 * 16);
    p.setPen(QPen(Outline, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 9), QPointF(8, 4.5));
}

void pencil(QPainter &p)
{
    QPolygonF body({{3, 13}, {3.5, 10}, {11.5, 2}, {14, 4.5}, {6, 12.5}});
    outlined(p, QColor(245, 180, 60), body.boundingRect());
    p.drawPolygon(body);
    p.setBrush(QColor(80, 80, 80));
    p.drawPolygon(QPolygonF({{3, 13}, {3.3, 11.3}, {4.7, 12.7}}));
}

void box(QPainter &p)
{
    outlined(p, QColor(205, 160, 100), QRectF(1.5, 4.5, 13, 10));
    p.drawRect(QRectF(1.5, 4.5, 13, 10));
    p.drawRect(QRectF(0.8, 2, 14.4, 3));
    p.setPen(QPen(Outline, 0.8, Qt::DotLine));
    p.drawLine(QPointF(8, 5), QPointF(8, 14));
}

void gear(QPainter &p)
{
    QPainterPath wheel;
    const QPointF centre(8, 8);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(i * 45);
        wheel.addPolygon(t.map(QPolygonF(QRectF(-1.6, -7.2, 3.2, 3))));
    }
    wheel.addEllipse(centre, 5.2, 5.2);
    wheel = wheel.simplified();
    QPainterPath hole;
    hole.addEllipse(centre, 2, 2);
    outlined(p, QColor(150, 155, 165), QRectF(1, 1, 14, 14));
    p.drawPath(wheel.subtracted(hole));
}

void letterDisc(QPainter &p, const QColor &colour, const QString &letter)
{
    outlined(p, colour, QRectF(1, 1, 14, 14));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

void car(QPainter &p)
{
    QPainterPath body;
    body.moveTo(1, 11);
    body.lineTo(1, 8.5);
    body.lineTo(4, 7.5);
    body.lineTo(6, 4.5);
    body.lineTo(11, 4.5);
    body.lineTo(13, 7.5);
    body.lineTo(15, 8.5);
    body.lineTo(15, 11);
    body.closeSubpath();
    outlined(p, QColor(210, 50, 50), body.boundingRect());
    p.drawPath(body);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(3, 9.5, 3.5, 3.5));
    p.drawEllipse(QRectF(10, 9.5, 3.5, 3.5));
}

void chequeredFlag(QPainter &p)
{
    p.setPen(QPen(Outline, 1.2));
    p.drawLine(QPointF(2.5, 1), QPointF(2.5, 15));
    const QRectF flag(3, 1.5, 11, 8);
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(flag);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            if ((row + col) % 2 == 0)
                p.drawRect(QRectF(3 + col * 2.75, 1.5 + row * 8.0 / 3, 2.75, 8.0 / 3));
        }
    }
}

void podium(QPainter &p)
{
    const QColor colours[] = {QColor(190, 190, 200), QColor(240, 190, 40), QColor(205, 127, 50)};
    const QRectF blocks[] = {QRectF(0.5, 7.5, 5, 8), QRectF(5.5, 3.5, 5, 12),
                             QRectF(10.5, 9.5, 5, 6)};
    for (int i = 0; i < 3; ++i) {
        outlined(p, colours[i], blocks[i]);
        p.drawRect(blocks[i]);
    }
}

void triangle(QPainter &p, bool right, qreal x0, qreal x1)
{
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(shade(QColor(70, 110, 180), QRectF(x0, 3, x1 - x0, 10)));
    if (right)
        p.drawPolygon(QPolygonF({{x0, 3}, {x1, 8}, {x0, 13}}));
    else
        p.drawPolygon(QPolygonF({{x1, 3}, {x0, 8}, {x1, 13}}));
}

void stop(QPainter &p, qreal x)
{
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(QColor(70, 110, 180));
    p.drawRect(QRectF(x, 3, 2, 10));
}

Draw iconDrawing(Pictures::Icon icon)
{
    using I = Pictures::Icon;
    switch (icon) {
    case I::SinglePlayer:
        return [](QPainter &p) { person(p, {3.5, 1}, QColor(52, 120, 200)); };
    case I::Multiplayer:
        return [](QPainter &p) {
            person(p, {7, 1.5}, QColor(46, 160, 67), 0.9);
            person(p, {1, 3}, QColor(52, 120, 200), 0.9);
        };
    case I::Ranks:
        return podium;
    case I::ReplayList:
        return listLines;
    case I::CarTrends:
        return [](QPainter &p) { bars(p, true, QColor(255, 177, 70)); };
    case I::TrackTrends:
        return [](QPainter &p) { bars(p, true, QColor(80, 170, 90)); };
    case I::ResultList:
        return chequeredFlag;
    case I::Bars:
        return [](QPainter &p) { bars(p, true, QColor(70, 130, 210)); };
    case I::Columns:
        return [](QPainter &p) { bars(p, false, QColor(70, 130, 210)); };
    case I::PagePrevious:
    case I::NavPrevious:
        return [](QPainter &p) { triangle(p, false, 4.5, 11.5); };
    case I::PageNext:
    case I::NavNext:
        return [](QPainter &p) { triangle(p, true, 4.5, 11.5); };
    case I::NavFirst:
        return [](QPainter &p) {
            stop(p, 3);
            triangle(p, false, 5.5, 12.5);
        };
    case I::NavLast:
        return [](QPainter &p) {
            triangle(p, true, 3.5, 10.5);
            stop(p, 11);
        };
    }
    return {};
}

Draw commandDrawing(CommandId command)
{
    using C = CommandId;
    switch (command) {
    case C::ActFileLaunchLFS:
        return [](QPainter &p) { playDisc(p, QColor(46, 160, 67)); };
    case C::ActFileExit:
        return [](QPainter &p) {
            outlined(p, QColor(160, 110, 70), QRectF(2.5, 1.5, 8, 13));
            p.drawRect(QRectF(2.5, 1.5, 8, 13));
            p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
            p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
            p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
        };
    case C::ActPrefs:
        return gear;
    case C::ActChartExportHTML:
    case C::ActGridExport:
    case C::ActGridExportCSV:
    case C::ActGridExportHTML:
    case C::ActGridExportXML:
    case C::ActReplayInfoExportHTML:
        return [](QPainter &p) {
            sheet(p);
            p.setPen(QPen(QColor(46, 160, 67), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 8), QPointF(14, 8));
            p.drawLine(QPointF(11, 5), QPointF(14, 8));
            p.drawLine(QPointF(11, 11), QPointF(14, 8));
        };
    case C::ActReplayRebuildList:
    case C::ActReplayRebuildSPRList:
    case C::ActReplayRebuildMPRList:
        return circleArrows;
    case C::ActReplayCacheSPRFiles:
        return [](QPainter &p) { cylinder(p, QColor(90, 140, 210)); };
    case C::ActReplayCacheMPRFiles:
        return [](QPainter &p) { cylinder(p, QColor(80, 170, 90)); };
    case C::ActReplayNotes:
        return note;
    case C::ActRemoveReplayNotes:
        return [](QPainter &p) {
            note(p);
            cross(p, QRectF(8.5, 8.5, 6, 6));
        };
    case C::ActReplayWatch:
        return [](QPainter &p) { playDisc(p, QColor(52, 120, 200)); };
    case C::ActReplayDownloadWRReplay:
        return [](QPainter &p) {
            trophy(p);
            downArrow(p, QRectF(9, 7, 7, 9), QColor(46, 160, 67));
        };
    case C::ActReplayCarInfo:
        return car;
    case C::ActReplayTrackInfo:
        return chequeredFlag;
    case C::ActReplayRename:
        return pencil;
    case C::ActReplayDelete:
        return [](QPainter &p) { cross(p, QRectF(3, 3, 10, 10)); };
    case C::ActReplayCreateArchive:
        return box;
    case C::ActReplayHighlightLaptimeDifferences:
        return [](QPainter &p) { stopwatch(p, QColor(189, 239, 186), QColor(240, 132, 132)); };
    case C::ActReplayHighlightObsolete:
        return [](QPainter &p) {
            sheet(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 132, 132));
            p.drawRect(QRectF(3.5, 6, 9, 4));
        };
    case C::ActReplayDeleteObsolete:
        return [](QPainter &p) {
            outlined(p, QColor(150, 155, 165), QRectF(3, 3, 10, 12));
            p.drawRect(QRectF(2, 3, 12, 2));
            p.drawPolygon(QPolygonF({{3.5, 5}, {12.5, 5}, {11.5, 15}, {4.5, 15}}));
            p.drawRect(QRectF(6, 1, 4, 2));
            p.setPen(QPen(QColor(240, 132, 132), 1.2));
            for (qreal x : {6.0, 8.0, 10.0})
                p.drawLine(QPointF(x, 7), QPointF(x, 13));
        };
    case C::ActLFSWUpdateWR:
        return [](QPainter &p) {
            globe(p);
            badge(p, QColor(240, 190, 40));
        };
    case C::ActLFSWUpdatePB:
        return [](QPainter &p) {
            globe(p);
            badge(p, QColor(46, 160, 67));
        };
    case C::ActLFSWUpdateHL:
        return [](QPainter &p) {
            globe(p);
            badge(p, QColor(214, 48, 49));
        };
    case C::ActRanksFilterGo:
        return [](QPainter &p) {
            outlined(p, QColor(46, 160, 67), QRectF(1, 3, 14, 10));
            p.drawPolygon(
                QPolygonF({{1, 5.5}, {8, 5.5}, {8, 2}, {15, 8}, {8, 14}, {8, 10.5}, {1, 10.5}}));
        };
    case C::ActDownloadMyHL:
        return [](QPainter &p) {
            outlined(p, QColor(150, 155, 165), QRectF(1, 11, 14, 4));
            p.drawRect(QRectF(1, 11, 14, 4));
            downArrow(p, QRectF(3.5, 1, 9, 11), QColor(46, 160, 67));
        };
    case C::ActReplayInfoCopyCell:
        return [](QPainter &p) {
            outlined(p, QColor(250, 250, 250), QRectF(1.5, 1.5, 9, 11));
            p.drawRect(QRectF(1.5, 1.5, 9, 11));
            p.drawRect(QRectF(5.5, 4.5, 9, 11));
        };
    case C::ActToolsLapCompare:
        return [](QPainter &p) { stopwatch(p, QColor(200, 220, 250), QColor(200, 220, 250)); };
    case C::ActHelp:
        return [](QPainter &p) { letterDisc(p, QColor(52, 120, 200), QStringLiteral("?")); };
    case C::ActHelpAbout:
        return [](QPainter &p) { letterDisc(p, QColor(52, 120, 200), QStringLiteral("i")); };
    case C::ActHelpChkUpdate:
        return [](QPainter &p) {
            globe(p);
            downArrow(p, QRectF(9, 7, 7, 9), QColor(46, 160, 67));
        };
    case C::ActLinksVNK:
    case C::ActLinksKXRC:
    case C::ActLinksLFS:
    case C::ActLinksLFSWorld:
    case C::ActLinksLFSForums:
    case C::ActLinksLFSManual:
    case C::ActLinksLFSShop:
        return globe;
    default:
        break;
    }
    return {};
}

} // namespace

Pictures::Pictures()
{
    const QList<QPair<int, Draw>> images = {
        {AwardFirst, [](QPainter &p) { medal(p, QColor(240, 190, 40), 1); }},
        {AwardSecond, [](QPainter &p) { medal(p, QColor(190, 190, 200), 2); }},
        {AwardThird, [](QPainter &p) { medal(p, QColor(205, 127, 50), 3); }},
        {PlacesLost, [](QPainter &p) { arrow(p, false); }},
        {PlacesGained, [](QPainter &p) { arrow(p, true); }},
        {WorldRecord, trophy},
        {Note, note},
    };
    for (const auto &[number, draw] : images)
        m_gridImages.insert(number, painted(draw).pixmap(QSize(16, 16), 2.0));
}

QPixmap Pictures::gridImage(int image) const
{
    return m_gridImages.value(image);
}

QIcon Pictures::icon(Icon icon) const
{
    return painted(iconDrawing(icon));
}

QIcon Pictures::commandIcon(CommandId command) const
{
    Draw draw = commandDrawing(command);
    return draw ? painted(std::move(draw)) : QIcon();
}
