// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/GridExportOptions.h"

#include <QDir>

GridExportOptions::GridExportOptions(Target target, int selectedRows, bool grouped)
    : m_target(target)
{
    // With no target, all three options keep their defaults: enabled and unchecked.
    if (target == Target::None)
        return;
    Option &only = m_options[OnlySelected];
    // Outside the multiplayer list, "only selected" is offered and preset only when rows are
    // selected; with 0 selected it is disabled and unchecked. The multiplayer list keeps it
    // enabled.
    if (target != Target::Multiplayer) {
        only.enabled = selectedRows > 0;
        only.checked = selectedRows > 0;
    }
    // Including collapsed groups means something only for a grouped list.
    m_options[IncludeCollapsed].enabled = grouped;
    // Preset on; setType disables it again for XML.
    m_options[OpenAfterExport].checked = true;
    // Runs last, so the multiplayer list starts with "only selected" checked.
    keepOnlySelectedForMultiplayer();
}

QList<GridExportOptions::Type> GridExportOptions::types() const
{
    // The hotlap chart has no CSV writer: offering it would write nothing.
    if (m_target == Target::HotlapChart || m_target == Target::None)
        return {Type::Html, Type::Xml};
    // Every other target offers CSV as well, last in the list.
    return {Type::Html, Type::Xml, Type::Csv};
}

QString GridExportOptions::typeText(Type type)
{
    switch (type) {
    case Type::Html:
        return QStringLiteral("HTML");
    case Type::Xml:
        return QStringLiteral("XML");
    case Type::Csv:
        break;
    }
    // CSV, and any value outside the enumeration, reaches this line.
    return QStringLiteral("CSV");
}

void GridExportOptions::setType(Type type)
{
    // A type that is not offered, such as CSV for the hotlap chart, is ignored and the previous
    // type stays.
    if (!types().contains(type))
        return;
    m_type = type;
    // An XML file has no program to open it in.
    m_options[OpenAfterExport].enabled = type != Type::Xml;
}

void GridExportOptions::setChecked(Item item, bool checked)
{
    if (m_options[item].enabled)
        m_options[item].checked = checked;
    // Runs after every click, so unchecking "only selected" for the multiplayer list is undone at
    // once.
    keepOnlySelectedForMultiplayer();
}

void GridExportOptions::keepOnlySelectedForMultiplayer()
{
    // Each selected race is its own pair of CSV files; the whole list has no such files.
    if (m_target == Target::Multiplayer)
        m_options[OnlySelected].checked = true;
}

void GridExportOptions::setFolder(const QString &folder)
{
    m_folder = folder;
}

bool GridExportOptions::canExport() const
{
    // A folder made only of blanks counts as no folder.
    return !m_folder.trimmed().isEmpty();
}

bool GridExportOptions::onlySelected() const
{
    // A disabled option reads as off even when checked; the same holds in the two getters below,
    // so OpenAfterExport is false for XML.
    return m_options[OnlySelected].enabled && m_options[OnlySelected].checked;
}

bool GridExportOptions::expandGroups() const
{
    return m_options[IncludeCollapsed].enabled && m_options[IncludeCollapsed].checked;
}

bool GridExportOptions::openAfterExport() const
{
    return m_options[OpenAfterExport].enabled && m_options[OpenAfterExport].checked;
}

QString GridExportOptions::outputFolder() const
{
    QString folder = m_folder.trimmed();
    // For example " /tmp/out " becomes "/tmp/out" plus the separator, while an empty folder stays
    // empty.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

QString GridExportOptions::outputFile() const
{
    // With an empty folder and HTML this is just "Tarvane_Export.html".
    return outputFolder() + QStringLiteral("Tarvane_Export.") + typeText(m_type).toLower();
}
