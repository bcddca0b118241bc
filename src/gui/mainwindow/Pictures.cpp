// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/Pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

// Outside any namespace, as the resource's initialiser must be; the library is static, so its
// resources are linked only when something calls it.
static void initPictureResources()
{
    // Registers the resource collection named icons, so the :/icons/ paths that bundled() reads
    // can be found.
    Q_INIT_RESOURCE(icons);
}

namespace {

// Where a picture comes from: the desktop's icon theme when the name is one of the standard icon
// names that fits, else (and always where the theme lacks it) the bundled drawing.
struct Source
{
    // Null when the picture comes only from the bundled drawing.
    const char *themeName;
    // Null when there is no picture at all; fromSource then returns an empty icon.
    const char *file;
};

// Paints through Qt's own SVG renderer rather than the image plugins, so the static library needs
// no plugin deployed beside the program.
class SvgIconEngine final : public QIconEngine
{
public:
    // Copies made by clone() share this renderer.
    explicit SvgIconEngine(std::shared_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer))
    {
    }

    // An SVG that could not be read paints nothing. save() and restore() keep the caller's painter
    // opacity as it was after a disabled icon is drawn at 35 %.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        if (!m_renderer->isValid())
            return;
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        m_renderer->render(painter, rect);
        painter->restore();
    }

    // Delegates to scaledPixmap with a scale of 1, so both paths draw the same way.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Allocates size × scale device pixels and paints the drawing over all of them. It then sets
    // the device pixel ratio, so the pixmap reports its logical size. For example, 16×16 at scale
    // 2.0 gives 32×32 real pixels that lay out as 16×16.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            // The painter sits in its own scope so it finishes with the pixmap before the ratio is
            // set and the pixmap is returned.
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), pixmap.size()), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // Lets QIcon treat an unreadable drawing as a null icon.
    bool isNull() override { return !m_renderer->isValid(); }
    // The drawing never changes once read, so copies share it.
    QIconEngine *clone() const override { return new SvgIconEngine(m_renderer); }

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
};

QIcon bundled(const char *file)
{
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file));
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid())
        qWarning("Cannot read the picture %s", qPrintable(path));
    return QIcon(new SvgIconEngine(std::move(renderer)));
}

// No file means an empty icon, and no theme name means the bundled drawing only. Otherwise the
// theme icon is looked up with the bundled drawing as its fallback; that drawing is built on every
// call, even when the theme has the icon.
QIcon fromSource(const Source &source)
{
    if (!source.file)
        return {};
    if (!source.themeName)
        return bundled(source.file);
    return QIcon::fromTheme(QLatin1String(source.themeName), bundled(source.file));
}

// Tab and level icons are always the bundled drawings. Only the four navigation pictures name
// theme icons, and the page and record arrows share theirs.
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
    case I::PersonalRecords:
        return {nullptr, "personal-records"};
    case I::Telemetry:
        return {nullptr, "telemetry"};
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
    // A value outside the switch gives an empty Source, and so an empty icon.
    return {};
}

// One row of the command table below: a command and where its picture comes from.
struct CommandPicture
{
    CommandId command;
    Source source;
};

// Commands without an entry are shown by caption only.
const CommandPicture CommandPictures[] = {
    {CommandId::ActFileLaunchLFS, {"system-run", "launch-game"}},
    {CommandId::ActFileExit, {"application-exit", "exit"}},
    {CommandId::ActPrefs, {"preferences-system", "preferences"}},
    {CommandId::ActChartExportHTML, {"document-save-as", "export"}},
    {CommandId::ActGridExport, {"document-save-as", "export"}},
    {CommandId::ActGridExportCSV, {"document-save-as", "export"}},
    {CommandId::ActGridExportHTML, {"document-save-as", "export"}},
    {CommandId::ActGridExportXML, {"document-save-as", "export"}},
    {CommandId::ActReplayInfoExportHTML, {"document-save-as", "export"}},
    {CommandId::ActReplayRebuildList, {"view-refresh", "rebuild"}},
    {CommandId::ActReplayRebuildSPRList, {"view-refresh", "rebuild"}},
    {CommandId::ActReplayRebuildMPRList, {"view-refresh", "rebuild"}},
    {CommandId::ActReplayCacheSPRFiles, {nullptr, "cache-single-player"}},
    {CommandId::ActReplayCacheMPRFiles, {nullptr, "cache-multiplayer"}},
    {CommandId::ActReplayNotes, {nullptr, "note"}},
    {CommandId::ActRemoveReplayNotes, {nullptr, "note-remove"}},
    {CommandId::ActReplayWatch, {"media-playback-start", "watch"}},
    {CommandId::ActReplayDownloadWRReplay, {nullptr, "world-record-download"}},
    {CommandId::ActReplayCarInfo, {nullptr, "car"}},
    {CommandId::ActReplayTrackInfo, {nullptr, "chequered-flag"}},
    {CommandId::ActReplayRename, {nullptr, "rename"}},
    {CommandId::ActReplayDelete, {"edit-delete", "delete"}},
    {CommandId::ActReplayCreateArchive, {nullptr, "archive"}},
    {CommandId::ActReplayHighlightLaptimeDifferences, {nullptr, "highlight-lap-times"}},
    {CommandId::ActReplayHighlightObsolete, {nullptr, "highlight-obsolete"}},
    {CommandId::ActReplayDeleteObsolete, {nullptr, "delete-obsolete"}},
    {CommandId::ActLFSWUpdateWR, {nullptr, "update-world-records"}},
    {CommandId::ActLFSWUpdatePB, {nullptr, "update-personal-bests"}},
    {CommandId::ActLFSWUpdateHL, {nullptr, "update-hotlaps"}},
    {CommandId::ActRanksFilterGo, {nullptr, "filter-go"}},
    {CommandId::ActDownloadMyHL, {nullptr, "download-hotlaps"}},
    {CommandId::ActReplayInfoCopyCell, {"edit-copy", "copy"}},
    {CommandId::ActToolsLapCompare, {nullptr, "lap-compare"}},
    {CommandId::ActReplayProgress, {nullptr, "progress"}},
    {CommandId::ActReplayTelemetry, {nullptr, "telemetry"}},
    {CommandId::ActTelemetryTraces, {nullptr, "telemetry"}},
    {CommandId::ActReplayFavourite, {nullptr, "favourite"}},
    {CommandId::ActFavouritesOnly, {nullptr, "favourite"}},
    {CommandId::ActReplayTidyUp, {nullptr, "tidy-up"}},
    {CommandId::ActReplayRenameByPattern, {nullptr, "rename"}},
    {CommandId::ActHelp, {"help-contents", "help"}},
    {CommandId::ActHelpAbout, {"help-about", "about"}},
    {CommandId::ActHelpChkUpdate, {"system-software-update", "check-update"}},
    {CommandId::ActLinksVNK, {"internet-web-browser", "web-link"}},
    {CommandId::ActLinksKXRC, {"internet-web-browser", "web-link"}},
    {CommandId::ActLinksLFS, {"internet-web-browser", "web-link"}},
    {CommandId::ActLinksLFSWorld, {"internet-web-browser", "web-link"}},
    {CommandId::ActLinksLFSForums, {"internet-web-browser", "web-link"}},
    {CommandId::ActLinksLFSManual, {"internet-web-browser", "web-link"}},
    {CommandId::ActLinksLFSShop, {"internet-web-browser", "web-link"}},
};

// A linear search where the first matching entry wins. A command not in the table gives an empty
// Source, which fromSource turns into an empty QIcon.
Source commandSource(CommandId command)
{
    for (const CommandPicture &entry : CommandPictures) {
        if (entry.command == command)
            return entry.source;
    }
    return {};
}

} // namespace

// The resources are registered before anything is read from them. Each grid image is drawn once
// here at 16×16 with a ratio of 2.0, which is 32×32 device pixels, and the result is kept.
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
        {CutShort, "cut-short"},
        {Favourite, "favourite"},
        {NotFavourite, "favourite-off"},
    };
    // Uses QIcon::pixmap's size-and-ratio overload, which reaches SvgIconEngine::scaledPixmap.
    for (const auto &[number, file] : images)
        m_gridImages.insert(number, bundled(file).pixmap(QSize(16, 16), 2.0));
}

// A number with no entry, such as 3, 4 or 8, gives a null QPixmap.
QPixmap Pictures::gridImage(int image) const
{
    return m_gridImages.value(image);
}

// Builds the icon afresh on each call, so a theme change is picked up at the next call.
QIcon Pictures::icon(Icon icon) const
{
    return fromSource(iconSource(icon));
}

QIcon Pictures::commandIcon(CommandId command) const
{
    return fromSource(commandSource(command));
}
