#include "gui/mainwindow/Pictures.h"

#include "gui/mainwindow/SvgPicture.h"

#include <QIconEngine>
#include <QPainter>

// Outside any namespace, as the resource's initialiser must be; the library is static, so its
// resources are linked only when something calls it.
static void initPictureResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

// Where a picture comes from: the desktop's icon theme when the name is one of the standard icon
// names that fits, else (and always where the theme lacks it) the bundled drawing.
struct Source
{
    const char *themeName;
    const char *file;
};

class SvgIconEngine final : public QIconEngine
{
public:
    explicit SvgIconEngine(SvgPicture picture) : m_picture(std::move(picture)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        m_picture.paint(*painter, rect);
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

    bool isNull() override { return !m_picture.isValid(); }
    QIconEngine *clone() const override { return new SvgIconEngine(m_picture); }

private:
    SvgPicture m_picture;
};

QIcon bundled(const char *file)
{
    SvgPicture picture =
        SvgPicture::fromFile(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)));
    if (!picture.isValid())
        qWarning("%s", qPrintable(picture.error()));
    return QIcon(new SvgIconEngine(std::move(picture)));
}

QIcon fromSource(const Source &source)
{
    if (!source.file)
        return {};
    if (!source.themeName)
        return bundled(source.file);
    return QIcon::fromTheme(QLatin1String(source.themeName), bundled(source.file));
}

Source iconSource(Pictures::Icon icon)
{
    using I = Pictures::Icon;
    switch (icon) {
    case I::SinglePlayer:
        return {nullptr, "single-player"};
    case I::Multiplayer:
        return {nullptr, "multiplayer"};
    case I::Ranks:
        return {nullptr, "ranks"};
    case I::ReplayList:
        return {nullptr, "replay-list"};
    case I::CarTrends:
        return {nullptr, "car-trends"};
    case I::TrackTrends:
        return {nullptr, "track-trends"};
    case I::ResultList:
        return {nullptr, "chequered-flag"};
    case I::Bars:
        return {nullptr, "chart-bars"};
    case I::Columns:
        return {nullptr, "chart-columns"};
    case I::PagePrevious:
    case I::NavPrevious:
        return {"go-previous", "go-previous"};
    case I::PageNext:
    case I::NavNext:
        return {"go-next", "go-next"};
    case I::NavFirst:
        return {"go-first", "go-first"};
    case I::NavLast:
        return {"go-last", "go-last"};
    }
    return {};
}

Source commandSource(CommandId command)
{
    using C = CommandId;
    switch (command) {
    case C::ActFileLaunchLFS:
        return {"system-run", "launch-game"};
    case C::ActFileExit:
        return {"application-exit", "exit"};
    case C::ActPrefs:
        return {"preferences-system", "preferences"};
    case C::ActChartExportHTML:
    case C::ActGridExport:
    case C::ActGridExportCSV:
    case C::ActGridExportHTML:
    case C::ActGridExportXML:
    case C::ActReplayInfoExportHTML:
        return {"document-save-as", "export"};
    case C::ActReplayRebuildList:
    case C::ActReplayRebuildSPRList:
    case C::ActReplayRebuildMPRList:
        return {"view-refresh", "rebuild"};
    case C::ActReplayCacheSPRFiles:
        return {nullptr, "cache-single-player"};
    case C::ActReplayCacheMPRFiles:
        return {nullptr, "cache-multiplayer"};
    case C::ActReplayNotes:
        return {nullptr, "note"};
    case C::ActRemoveReplayNotes:
        return {nullptr, "note-remove"};
    case C::ActReplayWatch:
        return {"media-playback-start", "watch"};
    case C::ActReplayDownloadWRReplay:
        return {nullptr, "world-record-download"};
    case C::ActReplayCarInfo:
        return {nullptr, "car"};
    case C::ActReplayTrackInfo:
        return {nullptr, "chequered-flag"};
    case C::ActReplayRename:
        return {nullptr, "rename"};
    case C::ActReplayDelete:
        return {"edit-delete", "delete"};
    case C::ActReplayCreateArchive:
        return {nullptr, "archive"};
    case C::ActReplayHighlightLaptimeDifferences:
        return {nullptr, "highlight-lap-times"};
    case C::ActReplayHighlightObsolete:
        return {nullptr, "highlight-obsolete"};
    case C::ActReplayDeleteObsolete:
        return {nullptr, "delete-obsolete"};
    case C::ActLFSWUpdateWR:
        return {nullptr, "update-world-records"};
    case C::ActLFSWUpdatePB:
        return {nullptr, "update-personal-bests"};
    case C::ActLFSWUpdateHL:
        return {nullptr, "update-hotlaps"};
    case C::ActRanksFilterGo:
        return {nullptr, "filter-go"};
    case C::ActDownloadMyHL:
        return {nullptr, "download-hotlaps"};
    case C::ActReplayInfoCopyCell:
        return {"edit-copy", "copy"};
    case C::ActToolsLapCompare:
        return {nullptr, "lap-compare"};
    case C::ActHelp:
        return {"help-contents", "help"};
    case C::ActHelpAbout:
        return {"help-about", "about"};
    case C::ActHelpChkUpdate:
        return {"system-software-update", "check-update"};
    case C::ActLinksVNK:
    case C::ActLinksKXRC:
    case C::ActLinksLFS:
    case C::ActLinksLFSWorld:
    case C::ActLinksLFSForums:
    case C::ActLinksLFSManual:
    case C::ActLinksLFSShop:
        return {"internet-web-browser", "web-link"};
    default:
        break;
    }
    return {};
}

} // namespace

Pictures::Pictures()
{
    initPictureResources();
    // The grid's cells keep their own look whatever the desktop's theme.
    const QList<QPair<int, const char *>> images = {
        {AwardFirst, "award-first"},
        {AwardSecond, "award-second"},
        {AwardThird, "award-third"},
        {PlacesLost, "places-lost"},
        {PlacesGained, "places-gained"},
        {WorldRecord, "world-record"},
        {Note, "note"},
    };
    for (const auto &[number, file] : images)
        m_gridImages.insert(number, bundled(file).pixmap(QSize(16, 16), 2.0));
}

QPixmap Pictures::gridImage(int image) const
{
    return m_gridImages.value(image);
}

QIcon Pictures::icon(Icon icon) const
{
    return fromSource(iconSource(icon));
}

QIcon Pictures::commandIcon(CommandId command) const
{
    return fromSource(commandSource(command));
}
