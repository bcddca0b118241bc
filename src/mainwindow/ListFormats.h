#pragma once

#include "catalogue/CellStyle.h"

#include <QDate>
#include <QString>
#include <QVariant>

// How the lists show dates and the content styles of their cells.
namespace ListFormats {

// Empty for an unknown date.
QString dateText(const QDate &date);
// The background of a styled cell; nothing for a normal one, which keeps the row colours.
QVariant background(CellStyle style);
QVariant font(CellStyle style);

} // namespace ListFormats
