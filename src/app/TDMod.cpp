#include "app/TDMod.h"

#include "app/UserInterface.h"

TDMod::TDMod(UserInterface &ui, ViewState &view, StartOptions options, QObject *parent)
    : QObject(parent), m_ui(ui), m_view(view), m_options(std::move(options))
{
    m_timerInitScan.setInterval(1);
    m_timerInitScan.setTimerType(Qt::PreciseTimer);
    connect(&m_timerInitScan, &QTimer::timeout, this, &TDMod::TimerInitScanTimer);
}

TDMod::~TDMod() = default;

void TDMod::WriteDebugLog(const QString &tag, const QString &message)
{
    m_log.write(QStringLiteral("DMod") + tag, message);
}
