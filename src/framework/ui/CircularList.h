#pragma once
// A fixed set of cells showing a window onto a large grid of data: as the content scrolls,
// cells that leave one edge are reused at the other, and the owner's callback redraws a
// cell whenever the data index it shows changes.
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"

namespace LumBasic::UI {

class CircularList : public platform::Component {
public:
    enum class RankType { Horizontal = 0, Vertical = 1 };
    struct IntVector2 {
        int x = 0;
        int y = 0;
        bool operator==(const IntVector2&) const = default;
    };
    // Cell index, data index and the cell's position in the content.
    using RenderFn = std::function<void(int cellIndex, int dataIndex, platform::Vec3 pos)>;

    void InitData(int cellcountX, int cellcountY, RenderFn onRender);
    void RefreshData(int x, int y);
    IntVector2 FirstDataPos() const;
    int DataIndex(int x, int y) const;
    int CellIndex(int x, int y) const;
    bool CheckChangeAndRecord(int cellIndex, int dataIndex);
    void UpdateRender(bool force);
    void GoTo(int x, int y);
    platform::Vec2 GetPos(int x, int y) const;

    void Update() override;
    // Fields: "cellSize" [w, h], "rankType", "container" (object path), "items" (paths).
    void Deserialize(const platform::Fields& f) override;

    platform::Vec2 _cellSize{100, 100};
    RankType _rankType = RankType::Horizontal;
    platform::Ref<platform::RectTransform> _container;
    std::vector<platform::Ref<platform::RectTransform>> _items;  // the authored cells
    RenderFn _onRender;
    int data_xcount = 0, data_ycount = 0;
    int cell_xcount = 0, cell_ycount = 0;
    std::vector<int> recordArr;  // the data index last shown in each cell

private:
    platform::Vec2 oldPos{std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::lowest()};
};

}  // namespace LumBasic::UI
