// The title band every dialog shows at its top: the software code in large grey letters and
// the window's description below it.
#pragma once

#include <QLabel>

#include "ui/Widgets.h"

namespace quorvel {

struct TitleBand {
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
};

// Creates the two labels at the top left of `parent` (code at 16,8; description at 16,42) and a
// white band `height` pixels high behind them across `width` pixels.
TitleBand makeTitleBand(QWidget* parent, int width, int height = kTitleBandHeight);

}  // namespace quorvel
