// SPDX-License-Identifier: GPL-3.0-or-later
#include "lfsworld/LFSWorldUrls.h"

#include <QUrl>

namespace {

const QString IdentKey = QStringLiteral("{#IDENT_KEY#}");
const QString RacerUsername = QStringLiteral("{#RACER_USERNAME#}");
const QString Username = QStringLiteral("{#USERNAME#}");
const QString Track = QStringLiteral("{#TRACK#}");
const QString Car = QStringLiteral("{#CAR#}");
const QString FileId = QStringLiteral("{#FILE_ID#}");

} // namespace

QString LFSWorldUrls::urlTemplate(LFSWRequest kind)
{
    switch (kind) {
    case LFSWRequest::WR:
        return QStringLiteral("/pubstat/get_stat2.php?version=1.3&action=wr&idk={#IDENT_KEY#}");
    case LFSWRequest::PB:
        return QStringLiteral("/pubstat/get_stat2.php?version=1.3&action=pb&racer="
                              "{#RACER_USERNAME#}&idk={#IDENT_KEY#}");
    case LFSWRequest::WRReplay:
        return QStringLiteral("/get_spr.php?w=1&file={#FILE_ID#}");
    case LFSWRequest::HotlapChart:
        return QStringLiteral("/pubstat/get_stat2.php?version=1.3&action=ch&idk={#IDENT_KEY#}"
                              "&track={#TRACK#}&car={#CAR#}");
    case LFSWRequest::MyHotlaps:
        return QStringLiteral("/pubstat/get_stat2.php?version=1.3&action=hl&idk={#IDENT_KEY#}"
                              "&racer={#USERNAME#}");
    case LFSWRequest::HotlapReplay:
        return QStringLiteral("/get_spr.php?file={#FILE_ID#}");
    case LFSWRequest::None:
        break;
    }
    return {};
}

QString LFSWorldUrls::fillPlaceholder(const QString &text, const QString &placeholder,
                                      const QString &value)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    QString filled = text;
    return filled.replace(placeholder, encoded, Qt::CaseInsensitive);
}

namespace {

QString buildUrl(const QString &serviceURL, LFSWRequest kind, const LFSWorldUrls::Values &values,
                 bool maskIdentKey)
{
    QString base = serviceURL.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Values are encoded before they go in, so a value that looks like a placeholder stays text.
    QString path = LFSWorldUrls::urlTemplate(kind);
    if (maskIdentKey)
        path.replace(IdentKey, QStringLiteral("********"), Qt::CaseInsensitive);
    else
        path = LFSWorldUrls::fillPlaceholder(path, IdentKey, values.identKey);
    path = LFSWorldUrls::fillPlaceholder(path, RacerUsername, values.username);
    path = LFSWorldUrls::fillPlaceholder(path, Username, values.username);
    path = LFSWorldUrls::fillPlaceholder(path, Track, values.track);
    path = LFSWorldUrls::fillPlaceholder(path, Car, values.car);
    path = LFSWorldUrls::fillPlaceholder(path, FileId, values.fileId);
    return base + path;
}

} // namespace

QString LFSWorldUrls::requestUrl(const QString &serviceURL, LFSWRequest kind, const Values &values)
{
    return buildUrl(serviceURL, kind, values, false);
}

QString LFSWorldUrls::maskedRequestUrl(const QString &serviceURL, LFSWRequest kind,
                                       const Values &values)
{
    return buildUrl(serviceURL, kind, values, true);
}
