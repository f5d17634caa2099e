// The grid window's painter on Win32: the grid model's cells, selection,
// gridlines, headings and active cell drawn with GDI, as the page draws
// the snapshot's on the stand-ins.
#pragma once

#include "grid_model.h"

#include "sheet/host.h"

#include <windows.h>

namespace sheethost {

// Paints the grid laid out in the window's client area.
void PaintGrid(HDC dc, const sheet::Host &host, const GridGeometry &grid);

} // namespace sheethost
