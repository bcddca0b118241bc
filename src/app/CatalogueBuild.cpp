// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CatalogueBuild.h"

#include "base/ports/UserInterface.h"
#include "catalogue/RafListBuilder.h"
#include "replay/MprResultsReader.h"

#include <QtConcurrent>

#include <optional>

namespace {

// The result is taken at most once. It waits for the listing, then resets the future, so a second
// call, or a kind never listed ahead, gives nullopt and the scanner lists the folder itself.
std::optional<ReplayFolder::Listing> takeListing(QFuture<ReplayFolder::Listing> &listedAhead)
{
    if (!listedAhead.isValid())
        return std::nullopt;
    std::optional<ReplayFolder::Listing> listed = listedAhead.result();
    listedAhead = {};
    return listed;
}

} // namespace

// The scanners read m_options after it has been moved in, so this relies on m_options being
// declared before them in the class.
CatalogueBuild::CatalogueBuild(ReferenceData &reference, ReplayFingerprint &md5, ReplayCache &cache,
                               ListBuildOptions options, Scope scope)
    : m_reference(reference), m_options(std::move(options)), m_scope(scope),
      m_scanner(reference, md5, cache, m_options.trackInfoPath),
      m_rafScanner(reference, m_options.carInfoPath)
{
}

// Each listing task is waited for, so none outlives the object; a future that was never started or
// was already taken returns at once.
CatalogueBuild::~CatalogueBuild()
{
    m_sprListedAhead.waitForFinished();
    m_mprListedAhead.waitForFinished();
    m_rafListedAhead.waitForFinished();
}

// Listings start on the thread pool only for the kinds in scope, so collect can use them instead
// of listing the folders itself.
void CatalogueBuild::listAhead()
{
    const QString &game = m_options.gameFolder;
    if (m_scope.spr)
        m_sprListedAhead = QtConcurrent::run(
            ReplayFolder::listFolder, ReplayFolder::sprFolder(game), QStringLiteral(".SPR"), true);
    if (m_scope.mpr)
        m_mprListedAhead = QtConcurrent::run(
            ReplayFolder::listFolder, ReplayFolder::mprFolder(game), QStringLiteral(".MPR"), true);
    if (m_scope.raf)
        m_rafListedAhead = QtConcurrent::run(
            ReplayFolder::listFolder, ReplayFolder::rafFolder(game), QStringLiteral(".RAF"), true);
}

// Only the SPR and MPR listings are counted, and result() waits for them to finish. For example,
// 120 SPR and 30 MPR names give 150. The count is 0 once collect has taken the listings.
int CatalogueBuild::listedReplayFiles() const
{
    qsizetype files = 0;
    for (const QFuture<ReplayFolder::Listing> *listed : {&m_sprListedAhead, &m_mprListedAhead}) {
        if (listed->isValid())
            files += listed->result().names.size();
    }
    return static_cast<int>(files);
}

void CatalogueBuild::collect(ScanProgress *progress)
{
    const QString &game = m_options.gameFolder;
    if (m_scope.spr) {
        const std::optional<ReplayFolder::Listing> listed = takeListing(m_sprListedAhead);
        m_sprScan =
            m_scanner.collectSpr(game, m_scope.sprCache, progress, listed ? &*listed : nullptr);
    }
    // The cancel flag is checked before MPR and again before RAF, so a cancelled scan skips the
    // later kinds. A null progress never cancels.
    if (m_scope.mpr && !(progress && progress->cancel.load())) {
        const std::optional<ReplayFolder::Listing> listed = takeListing(m_mprListedAhead);
        m_mprScan =
            m_scanner.collectMpr(game, m_scope.mprCache, progress, listed ? &*listed : nullptr);
    }
    if (m_scope.raf && !(progress && progress->cancel.load())) {
        const std::optional<ReplayFolder::Listing> listed = takeListing(m_rafListedAhead);
        m_rafScan = m_rafScanner.collect(game, m_rafCache, progress, listed ? &*listed : nullptr);
    }
}

void CatalogueBuild::storeSpr()
{
    m_scanner.storeSpr(m_sprScan, m_scope.sprCache);
}

void CatalogueBuild::storeMpr()
{
    m_scanner.storeMpr(m_mprScan, m_scope.mprCache);
}

QString CatalogueBuild::storeRaf()
{
    // Gives an empty string when no RAF cache is set.
    return m_rafCache ? RafScanner::store(m_rafScan, *m_rafCache) : QString();
}

SprList CatalogueBuild::buildSprList(const IniStore &wrIni, const IniStore &pbIni,
                                     const ReplayMarks &marks, UserInterface *ui, DebugLog *log)
{
    SprListBuilder builder(m_reference, m_options, ui, log);
    return builder.buildSPRList(m_sprScan.records, wrIni, pbIni, marks);
}

MprList CatalogueBuild::buildMprList(const ReplayMarks &marks, UserInterface *ui, DebugLog *log)
{
    // The bar follows the races as they are built.
    if (ui)
        ui->startProgress(static_cast<int>(m_mprScan.records.size()));
    const QHash<QString, QString> &results = m_mprScan.results;
    MprListBuilder builder(m_reference, m_options, ui, log, [&results](const QString &path) {
        // Results gathered during the scan are used first; any other path is read from its file
        // when it is needed.
        const auto scanned = results.constFind(path);
        return scanned != results.cend() ? *scanned : MprResultsReader::read(path);
    });
    return builder.buildMPRList(m_mprScan.records, marks);
}

std::vector<RafRow> CatalogueBuild::buildRafList(const ReplayMarks &marks)
{
    // The RAF list is built from the collected records and the marks only.
    return RafListBuilder::build(m_rafScan.records, marks);
}
