/*
 * Folding panels are stacked inside a scroll area. Clicking a panel's header toggles
 * `setCollapsed`, which sets the arrow and the content's visibility, then calls `applyHeight`.
 * `applyHeight` emits `heightChanged` only when the height really changes. `PanelGroup` listens
 * for that signal and restacks the panels listed in `order_`. It also restacks whenever its
 * container is resized. A panel added with `addPanel` stays hidden until `setPanelOrder` lists it.
 */
#include "pargen/ui/CollapsiblePanel.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

namespace quorvel {

CollapsiblePanel::CollapsiblePanel(const QString& objectName, QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)), content_(new QWidget(this)) {
    setObjectName(objectName);
    header_->setObjectName(objectName + QStringLiteral("_Header"));
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setAutoRaise(false);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    connect(header_, &QToolButton::clicked, this, [this] { setCollapsed(!collapsed_); });
    content_->setObjectName(objectName + QStringLiteral("_Content"));
    applyHeight();
}

void CollapsiblePanel::setTitle(const QString& title) { header_->setText(title); }

QString CollapsiblePanel::title() const { return header_->text(); }

void CollapsiblePanel::setExpandedHeight(int height) {
    // Clamped so an unfolded panel is never shorter than its header: 10 becomes 24.
    expandedHeight_ = std::max(height, kHeaderHeight);
    applyHeight();
}

void CollapsiblePanel::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    header_->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    content_->setVisible(!collapsed);
    applyHeight();
}

void CollapsiblePanel::applyHeight() {
    const int height = collapsed_ ? kHeaderHeight : expandedHeight_;
    // An unchanged height neither resizes nor emits, so repeated calls do not restack the group.
    if (height != this->height()) {
        resize(width(), height);
        emit heightChanged();
    }
}

void CollapsiblePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    header_->setGeometry(0, 0, width(), kHeaderHeight);
    // The content keeps its unfolded size even while hidden: an expanded height of 200 gives an
    // area 176 high at y 24.
    content_->setGeometry(0, kHeaderHeight, width(), std::max(expandedHeight_ - kHeaderHeight, 0));
}

PanelGroup::PanelGroup(QWidget* parent) : QScrollArea(parent), container_(new QWidget) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setTracking(true);
    verticalScrollBar()->setSingleStep(20);
    container_->setObjectName(QStringLiteral("CPG_Stack"));
    setWidget(container_);
    // Restacking on the container's resize keeps every panel as wide as the container.
    container_->installEventFilter(this);
}

void PanelGroup::addPanel(CollapsiblePanel* panel) {
    panel->setParent(container_);
    panel->hide();
    connect(panel, &CollapsiblePanel::heightChanged, this, &PanelGroup::stackPanels);
}

void PanelGroup::setPanelOrder(const std::vector<CollapsiblePanel*>& order) {
    for (CollapsiblePanel* panel : container_->findChildren<CollapsiblePanel*>(Qt::FindDirectChildrenOnly)) {
        // A panel is shown exactly when `order` lists it.
        panel->setVisible(std::find(order.begin(), order.end(), panel) != order.end());
    }
    order_ = order;
    stackPanels();
}

void PanelGroup::stackPanels() {
    int top = 0;
    for (CollapsiblePanel* panel : order_) {
        // Each panel's current height is used, folded or not: heights 24 and 200 put the second
        // panel at y 24 and give a total of 224.
        panel->setGeometry(0, top, container_->width(), panel->height());
        top += panel->height();
    }
    // The minimum height lets the scroll area scroll once the stack outgrows the viewport.
    container_->setMinimumHeight(top);
}

void PanelGroup::scrollLines(int lines) {
    const auto action =
        lines > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    // Each action moves one single step of 20 pixels, so three lines move 60.
    for (int i = 0; i < std::abs(lines); ++i) verticalScrollBar()->triggerAction(action);
}

void PanelGroup::scrollToTop() { verticalScrollBar()->setValue(0); }

bool PanelGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_ && event->type() == QEvent::Resize) stackPanels();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace quorvel
