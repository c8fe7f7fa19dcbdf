/*
 * Shows a window onto a data grid with a fixed set of cells and reuses them as the container
 * scrolls. InitData sets the cell counts and callback, and RefreshData sets the data counts and
 * forces a redraw. After that, Update redraws once the container has moved far enough. A redraw
 * turns the container's position into the first data column and row, then gives each position in
 * the window a data index and a cell index. recordArr remembers what each cell last showed, so an
 * unforced redraw calls back only for cells whose data changed.
 */
#include "framework/ui/CircularList.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/RectSize.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(CircularList);

void CircularList::InitData(int cellcountX, int cellcountY, RenderFn onRender) {
    _onRender = std::move(onRender);
    if (!_container) _container = dynamic_cast<platform::RectTransform*>(transform());
    if (platform::RectTransform* c = _container.get()) {
        // Top-left pivot and anchors, without moving the content on screen.
        platform::Vec2 size = RectSize(*c);
        platform::Vec2 pivot{0, 1};
        // Moving the pivot alone would shift the content, so the position takes up the difference:
        // a 400 x 200 content with its pivot at (0.5, 0.5) is shifted by (-200, 100).
        platform::Vec2 shift{size.x * (pivot.x - c->pivot.x), size.y * (pivot.y - c->pivot.y)};
        c->pivot = pivot;
        c->set_anchoredPosition(c->anchoredPosition() + shift);
        c->anchorMin = {0, 1};
        c->anchorMax = {0, 1};
    }
    cell_xcount = cellcountX;
    cell_ycount = cellcountY;
    // -1 matches no data index, so a new cell counts as changed the first time it is reached.
    recordArr.assign(static_cast<size_t>(std::max(0, cellcountX * cellcountY)), -1);
}

void CircularList::RefreshData(int x, int y) {
    if (_container) _container->sizeDelta = {_cellSize.x * x, _cellSize.y * y};
    data_xcount = x;
    data_ycount = y;
    UpdateRender(true);
}

CircularList::IntVector2 CircularList::FirstDataPos() const {
    platform::Vec2 p = _container ? _container->anchoredPosition() : platform::Vec2{};
    // Scrolling left makes p.x negative: at -250 with cells 100 wide, the first column is 2. The
    // clamp stops the window at the last full screen, so 10 columns seen through 4 cells start at
    // 6 at most, and at 0 when the data is smaller than the window.
    int fx = static_cast<int>(std::floor(-p.x / _cellSize.x));
    int fy = static_cast<int>(std::floor(p.y / _cellSize.y));
    return {std::clamp(fx, 0, std::max(0, data_xcount - cell_xcount)),
            std::clamp(fy, 0, std::max(0, data_ycount - cell_ycount))};
}

int CircularList::DataIndex(int x, int y) const {
    switch (_rankType) {
        case RankType::Horizontal:
            // Row by row: with 5 data columns, (2, 1) is index 7. Vertical counts down the columns
            // instead, so with 4 data rows (2, 1) is 9.
            return y * data_xcount + x;
        case RankType::Vertical:
            return x * data_ycount + y;
    }
    return -1;
}

int CircularList::CellIndex(int x, int y) const {
    // Wrapping keeps a data item in the same cell while it stays in the window. With 4 cell
    // columns, moving from columns 0-3 to 1-4 changes only cell column 0. Both counts must be
    // above zero, which UpdateRender checks first.
    return (y % cell_ycount) * cell_xcount + (x % cell_xcount);
}

// Stores the new index as well as comparing it; UpdateRender calls this before testing force, so
// forced passes keep the record current too.
bool CircularList::CheckChangeAndRecord(int cellIndex, int dataIndex) {
    auto& shown = recordArr[static_cast<size_t>(cellIndex)];
    if (shown == dataIndex) return false;
    shown = dataIndex;
    return true;
}

void CircularList::UpdateRender(bool force) {
    if (!_container || cell_xcount <= 0 || cell_ycount <= 0) return;
    platform::Vec2 pos = _container->anchoredPosition();
    // Movement under a quarter of a cell on both axes is ignored. oldPos starts at the lowest
    // float, so the first unforced pass gets through.
    if (!force && std::abs(pos.x - oldPos.x) < _cellSize.x / 4 &&
        std::abs(pos.y - oldPos.y) < _cellSize.y / 4)
        return;
    oldPos = pos;
    IntVector2 first = FirstDataPos();
    for (int x = first.x; x < first.x + cell_xcount; ++x)
        for (int y = first.y; y < first.y + cell_ycount; ++y) {
            int data = DataIndex(x, y);
            int cell = CellIndex(x, y);
            // Data beyond the grid is reported too: the callback decides what such a cell shows.
            if ((CheckChangeAndRecord(cell, data) || force) && _onRender)
                _onRender(cell, data, {_cellSize.x * x, -_cellSize.y * y, 0});
        }
}

void CircularList::GoTo(int x, int y) {
    if (_container) _container->set_anchoredPosition(GetPos(x, y));
}

platform::Vec2 CircularList::GetPos(int x, int y) const {
    return {_cellSize.x * x, _cellSize.y * y};
}

void CircularList::Update() {
    UpdateRender(false);
}

void CircularList::Deserialize(const platform::Fields& f) {
    f.Get("cellSize", _cellSize);
    f.Get("rankType", _rankType);
    if (f.Has("container")) _container = f.Component<platform::RectTransform>("container");
    for (auto* item : f.Components<platform::RectTransform>("items"))
        _items.push_back(item);
}

}  // namespace LumBasic::UI
