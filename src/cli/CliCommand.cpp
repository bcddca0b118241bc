#include "cli/CliCommand.h"

#include "cli/CliContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString singleFileArgument(const CliCommand &command, const QStringList &arguments,
                           CliContext &context)
{
    if (arguments.size() == 1 && !arguments.first().isEmpty())
        return arguments.first();
    context.error(command.name + QStringLiteral(" takes one ") + command.arguments +
                  QStringLiteral("; see tarvane-cli --help"));
    return {};
}

QString replayPath(const QString &argument)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
}

QString whyNotAReplay(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return path + QStringLiteral(": no such file");
    if (!info.isFile())
        return path + QStringLiteral(": not a regular file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path + QStringLiteral(": cannot open: ") + file.errorString();
    return path + QStringLiteral(": not a Live for Speed replay");
}
