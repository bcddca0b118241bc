// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The choices of the Export window and the rules between them: which options are offered and
// set for the list it works on, what the type allows, when "Export" can be pressed, and the
// file names the choices give. The window only shows this state and passes the user's changes.
class GridExportOptions final
{
public:
    // The list the window works on.
    enum class Target
    {
        None, // a view with no options of its own (the ranks tab's other level)
        SinglePlayer,
        Multiplayer,
        HotlapChart,
        PersonalRecords, // the grid as shown in every type, CSV too
        Telemetry        // the same
    };
    enum class Type
    {
        Html,
        Xml,
        Csv
    };
    enum Item
    {
        OnlySelected = 0,
        IncludeCollapsed = 1,
        OpenAfterExport = 2
    };
    struct Option
    {
        bool enabled = true;
        bool checked = false;
    };

    GridExportOptions(Target target, int selectedRows, bool grouped);

    Target target() const { return m_target; }
    // The types in the order offered; CSV only where it writes something.
    QList<Type> types() const;
    static QString typeText(Type type); // "HTML", "XML", "CSV"

    Type type() const { return m_type; }
    void setType(Type type);
    const Option &option(Item item) const { return m_options[item]; }
    // The user's click; a disabled option does not change.
    void setChecked(Item item, bool checked);

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    bool canExport() const;

    bool onlySelected() const;
    bool expandGroups() const;
    bool openAfterExport() const;
    // The folder, trimmed, ending with a separator.
    QString outputFolder() const;
    // outputFolder() + "Tarvane_Export." + the type in lower case.
    QString outputFile() const;

private:
    void keepOnlySelectedForMultiplayer();

    Target m_target;
    Type m_type = Type::Html;
    Option m_options[3];
    QString m_folder;
};
