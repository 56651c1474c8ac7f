/*
 * Qt widget that shows a Review's data array. paint and toolTipAt each build a DataArrayPicture on
 * the current widget rectangle, so the painted cells and the byte found under the mouse follow the
 * same layout at any size. Without a review it paints an empty map and describes bytes against an
 * empty configuration.
 */
#include "review/ui/DataArrayView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "review/draw/DataArrayPicture.h"

namespace quorvel::review {

DataArrayView::DataArrayView(const StringTable& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Only the pointer is kept, so the caller keeps the review alive while it is shown.
void DataArrayView::setReview(const Review* review) {
    review_ = review;
    update();
}

QSize DataArrayView::sizeHint() const { return DataArrayPicture::preferredSize(); }

// 60 % of the preferred size.
QSize DataArrayView::minimumSizeHint() const { return DataArrayPicture::preferredSize() * 0.6; }

QString DataArrayView::toolTipAt(QPoint point) const {
    const std::optional<int> byte = DataArrayPicture(rect()).byteAt(point);
    if (!byte) return {};
    static const Configuration empty;
    return describeByte(review_ ? review_->configuration : empty, *byte, texts_);
}

QPoint DataArrayView::cellCentre(int byte) const {
    return DataArrayPicture(rect()).cell(byte).center().toPoint();
}

void DataArrayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    static const DataArrayMap empty;
    DataArrayPicture(rect()).paint(painter, review_ ? review_->map : empty, pictureTexts(texts_));
}

bool DataArrayView::event(QEvent* event) {
    // Tooltips are answered here. Off the grid any shown tip is hidden, and the event counts as
    // handled either way.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace quorvel::review
