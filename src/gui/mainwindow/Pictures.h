// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/CommandId.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>

// The program's pictures: the grid images the lists show in their cells, and the icons of tabs,
// levels and commands. Icons come from the desktop's icon theme where a standard icon name fits,
// else from the drawings bundled in the resources (icons/), which stay sharp at any size.
class Pictures final
{
public:
    // Grid images by the numbers the lists use for them.
    enum GridImage
    {
        AwardFirst = 0,
        AwardSecond = 1,
        AwardThird = 2,
        PlacesLost = 5,
        PlacesGained = 6,
        WorldRecord = 7,
        Note = 9,
        CutShort = 10, // a replay file that ends inside the part its reader needs
        Favourite = 11,
        NotFavourite = 12, // the faint star a click turns into a favourite
    };

    enum class Icon
    {
        SinglePlayer,
        Multiplayer,
        Ranks,
        ReplayList,
        CarTrends,
        TrackTrends,
        ResultList,
        PersonalRecords,
        Telemetry,
        Bars,
        Columns,
        PagePrevious,
        PageNext,
        NavFirst,
        NavPrevious,
        NavNext,
        NavLast,
    };

    Pictures();

    // 16 by 16 device-independent pixels.
    QPixmap gridImage(int image) const;
    QIcon icon(Icon icon) const;
    // Empty for commands shown by caption only.
    QIcon commandIcon(CommandId command) const;

private:
    QHash<int, QPixmap> m_gridImages;
};
