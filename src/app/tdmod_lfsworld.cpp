// The data module's LFSWorld side: the service that runs the statistics requests, wired to the
// single-player list it refreshes.
#include "app/TDMod.h"
#include "catalogue/SprReferenceColumns.h"

void TDMod::createLFSWorldService()
{
    m_lfsWorld =
        std::make_unique<LFSWorldService>(m_commands, *m_settings, m_iniWR, m_iniPB, m_ui, m_view,
                                          m_referenceData, m_dataFolder, trackInfoPath());
    m_lfsWorld->setLog([this](const QString &category, const QString &message) {
        m_log.write(category, message);
    });
    m_lfsWorld->setRefreshColumns([this](LFSWRequest kind) {
        SprReferenceColumns columns(m_referenceData, carInfoPath(), trackInfoPath());
        if (kind == LFSWRequest::WR)
            columns.RefreshWRColumns(m_sprList.rows, m_iniWR);
        else
            columns.RefreshPBColumns(m_sprList.rows, m_iniPB);
        Q_EMIT sprReferenceColumnsRefreshed();
    });
}
