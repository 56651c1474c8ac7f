// The data-array picture in the Review window: painted by the shared picture routine, with a
// tooltip that names the rows and mnemonics of the byte under the mouse.
#pragma once

#include <QWidget>

#include "review/ReviewFindings.h"
#include "text/StringTable.h"

namespace quorvel::review {

class DataArrayView final : public QWidget {
    Q_OBJECT
public:
    DataArrayView(const StringTable& texts, QWidget* parent = nullptr);

    // The review to show (kept by the caller); nullptr shows an empty array.
    void setReview(const Review* review);
    // The tooltip at a point of the widget: the byte and the rows covering it; empty off the grid.
    [[nodiscard]] QString toolTipAt(QPoint point) const;
    // The centre of a byte's cell, in widget coordinates.
    [[nodiscard]] QPoint cellCentre(int byte) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    const StringTable& texts_;
    const Review* review_ = nullptr;
};

}  // namespace quorvel::review
