// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/LapCompareWindow.h"

#include "export/LapCompareTable.h"
#include "replay/ValueTexts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

// The export buttons and the table and chart all read m_comparison, so before showComparison they
// work on a default comparison. m_chart is handed to the chart view, which the splitter later
// takes as a child.
LapCompareWindow::LapCompareWindow(Exports exports, QWidget *parent)
    : QDialog(parent), m_exports(std::move(exports)), m_leftOut(new QLabel(this)),
      m_table(new QTableWidget(this)), m_chart(new QChart), m_chartView(new QChartView(m_chart)),
      m_content(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Lap Compare"));
    setObjectName(QStringLiteral("LapCompareWindow"));
    resize(1000, 760);

    m_leftOut->setWordWrap(true);
    m_leftOut->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->setAlternatingRowColors(false);
    m_chart->setTitle(QStringLiteral("Time lost to the best sector"));
    // Many laps: a column of names beside the bars reads better than a cut row under them.
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(220);

    auto *splitter = new QSplitter(Qt::Vertical, m_content);
    splitter->addWidget(m_table);
    splitter->addWidget(m_chartView);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(splitter);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Adds an action button that never acts as default, so Enter does not start an export. A
    // callback left empty makes its button do nothing when clicked.
    const auto addExport = [this, buttons](const QString &caption, auto run) {
        QPushButton *button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
    };
    addExport(QStringLiteral("Export &CSV..."), [this] {
        if (m_exports.csv)
            m_exports.csv(LapCompareTable::of(m_comparison));
    });
    addExport(QStringLiteral("Export &HTML..."), [this] {
        if (m_exports.html)
            m_exports.html(LapCompareTable::of(m_comparison));
    });
    addExport(QStringLiteral("Export &PNG..."), [this] {
        if (m_exports.png)
            m_exports.png(picture());
    });
    m_deltaTraces =
        buttons->addButton(QStringLiteral("&Delta Traces..."), QDialogButtonBox::ActionRole);
    m_deltaTraces->setAutoDefault(false);
    m_deltaTraces->setToolTip(
        QStringLiteral("The laps the game's analyser saved, each against the fastest along the "
                       "track"));
    // Hidden until setDeltaTraces says there are laps to show.
    m_deltaTraces->hide();
    connect(m_deltaTraces, &QPushButton::clicked, this, [this] {
        if (m_openDeltaTraces)
            m_openDeltaTraces();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_leftOut);
    layout->addWidget(m_content, 1);
    layout->addWidget(buttons);
}

void LapCompareWindow::showComparison(const LapComparison &comparison)
{
    // The comparison is copied in first, because fillTable, fillChart and the export buttons all
    // read m_comparison. The "Left out" line is hidden when nothing was left out.
    m_comparison = comparison;
    const SectorTimes::Key &key = comparison.key();
    setWindowTitle(QStringLiteral("Lap Compare - %1 on %2").arg(key.car, key.track));
    const QStringList leftOut = comparison.leftOut();
    m_leftOut->setVisible(!leftOut.isEmpty());
    m_leftOut->setText(QStringLiteral("Left out: ") + leftOut.join(QStringLiteral("; ")));
    fillTable();
    fillChart();
}

// The button shows only for more than one lap. Each call replaces the open callback.
void LapCompareWindow::setDeltaTraces(int laps, std::function<void()> open)
{
    m_openDeltaTraces = std::move(open);
    m_deltaTraces->setVisible(laps > 1);
}

void LapCompareWindow::fillTable()
{
    // Table row r is taken to be comparison line r, so the rows of LapCompareTable::of must stay
    // in the order of lines().
    const ExportTable table = LapCompareTable::of(m_comparison);
    const QList<LapComparison::Line> &lines = m_comparison.lines();
    // The first two columns name the lap; column c shows sector c - 2, so column 4 is the third
    // sector.
    const int firstSector = 2;
    m_table->clear();
    m_table->setColumnCount(int(table.captions.size()));
    m_table->setRowCount(int(table.rows.size()));
    m_table->setHorizontalHeaderLabels(table.captions);
    for (int r = 0; r < table.rows.size(); ++r) {
        const LapComparison::Line &line = lines.at(r);
        const bool reference = line.kind != LapComparison::Line::Kind::Replay;
        const QList<ExportCell> &cells = table.rows.at(r).cells;
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c).text);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignCenter);
            if (!cells.at(c).background.isEmpty()) {
                item->setBackground(QColor(cells.at(c).background));
                // On a coloured cell the text is forced to black so it stays readable whatever the
                // palette is.
                item->setForeground(Qt::black);
            }
            const qsizetype sector = c - firstSector;
            if (const std::optional<qint64> loss = line.loss(m_comparison, sector)) {
                QFont font = item->font();
                // Bold when the loss is zero, the best of the replays, or negative, faster than
                // that best.
                font.setBold(*loss <= 0);
                item->setFont(font);
                item->setToolTip(*loss == 0
                                     ? QStringLiteral("The best of the replays")
                                     : SectorTimes::gapText(line.sectors.at(sector),
                                                            m_comparison.bestSectors().at(sector)) +
                                           QStringLiteral(" to the best of the replays"));
            }
            // Lines that are not replays have their two name columns in italics.
            if (reference && c < 2) {
                QFont font = item->font();
                font.setItalic(true);
                item->setFont(font);
            }
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    // The columns fit their contents and the last one takes the rest of the width.
    m_table->horizontalHeader()->setStretchLastSection(true);
}

void LapCompareWindow::fillChart()
{
    // Old series and axes are removed because showComparison can be called again with another
    // comparison.
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes())
        m_chart->removeAxis(axis);

    // One category per best sector. A line with a different number of sectors is skipped, so every
    // bar set has exactly one bar per category.
    const qsizetype count = m_comparison.bestSectors().size();
    QStringList categories;
    for (qsizetype k = 1; k <= count; ++k)
        categories << QStringLiteral("Sector %1").arg(k);

    auto *series = new QBarSeries;
    double largest = 0.0;
    for (const LapComparison::Line &line : m_comparison.lines()) {
        // The theoretical best loses nothing by its making.
        if (line.sectors.size() != count || line.kind == LapComparison::Line::Kind::TheoreticalBest)
            continue;
        // A replay bar is labelled with its driver and lap time, and any other line with its name.
        auto *set = new QBarSet(line.kind == LapComparison::Line::Kind::Replay
                                    ? line.driver + QLatin1Char(' ') +
                                          ValueTexts::formatMilliseconds(line.lap.value_or(0))
                                    : line.name);
        for (qsizetype k = 0; k < count; ++k) {
            // The loss is in milliseconds, and a missing loss counts as 0, so 1250 becomes a 1.25
            // s bar. largest keeps the biggest absolute value for the axis top.
            const double seconds = double(line.loss(m_comparison, k).value_or(0)) / 1000.0;
            *set << seconds;
            largest = std::max(largest, std::abs(seconds));
        }
        series->append(set);
    }
    // A bar names its lap and what it lost, as the legend cannot for many laps.
    connect(series, &QBarSeries::hovered, this, [this](bool over, int sector, QBarSet *set) {
        if (!over) {
            QToolTip::hideText();
            return;
        }
        const double seconds = set->at(sector);
        QToolTip::showText(QCursor::pos(),
                           QStringLiteral("%1\nSector %2: %3%4 s")
                               .arg(set->label())
                               .arg(sector + 1)
                               .arg(seconds > 0 ? QStringLiteral("+") : QString())
                               .arg(seconds, 0, 'f', 3),
                           m_chartView);
    });
    m_chart->addSeries(series);

    auto *sectors = new QBarCategoryAxis;
    sectors->append(categories);
    m_chart->addAxis(sectors, Qt::AlignBottom);
    series->attachAxis(sectors);
    auto *seconds = new QValueAxis;
    seconds->setTitleText(QStringLiteral("Seconds lost"));
    seconds->setLabelFormat(QStringLiteral("%.1f"));
    // lowest starts at 0, so the axis always includes zero and goes below it only for negative
    // losses.
    double lowest = 0.0;
    for (QBarSet *set : series->barSets())
        for (int i = 0; i < set->count(); ++i)
            lowest = std::min(lowest, set->at(i));
    // The top is 10% above the largest loss, so 2.0 s gives 2.2 before applyNiceNumbers rounds the
    // range. With no loss the range ends at 1.0.
    seconds->setRange(lowest, largest > 0.0 ? largest * 1.1 : 1.0);
    seconds->applyNiceNumbers();
    m_chart->addAxis(seconds, Qt::AlignLeft);
    series->attachAxis(seconds);
}

// Grabs m_content, the table and the chart without the "Left out" line or the buttons, as PNG
// bytes in memory. If encoding fails, the png callback gets an empty array.
QByteArray LapCompareWindow::picture() const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!m_content->grab().toImage().save(&buffer, "PNG"))
        return {};
    return png;
}
