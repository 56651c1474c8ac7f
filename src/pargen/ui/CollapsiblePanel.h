// A vertically scrolling group of collapsible panels. Each panel has a titled header that folds
// and unfolds it and a content area whose children are placed at absolute positions; the group
// keeps the panels stacked without gaps as their heights change.
#pragma once

#include <QScrollArea>
#include <QWidget>
#include <vector>

class QToolButton;

namespace quorvel {

class CollapsiblePanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 24;

    explicit CollapsiblePanel(const QString& objectName, QWidget* parent = nullptr);

    // Children of the panel's rows belong here; their positions are relative to the area below
    // the header.
    [[nodiscard]] QWidget* content() const { return content_; }
    [[nodiscard]] int headerHeight() const { return kHeaderHeight; }

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const;

    // Height of the unfolded panel, header included.
    void setExpandedHeight(int height);
    [[nodiscard]] int expandedHeight() const { return expandedHeight_; }

    void setCollapsed(bool collapsed);
    [[nodiscard]] bool isCollapsed() const { return collapsed_; }

signals:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyHeight();

    QToolButton* header_;
    QWidget* content_;
    int expandedHeight_ = kHeaderHeight;
    bool collapsed_ = false;
};

class PanelGroup final : public QScrollArea {
    Q_OBJECT
public:
    explicit PanelGroup(QWidget* parent = nullptr);

    // Takes the panel into the group (not yet in the stack order).
    void addPanel(CollapsiblePanel* panel);
    // The stack from top to bottom; panels not listed are hidden.
    void setPanelOrder(const std::vector<CollapsiblePanel*>& order);
    [[nodiscard]] const std::vector<CollapsiblePanel*>& panelOrder() const { return order_; }
    // Places the panels one under the other and sizes the scrolled area to hold them.
    void stackPanels();
    // Scrolls by whole lines: up for a positive count, down for a negative one.
    void scrollLines(int lines);
    void scrollToTop();

    [[nodiscard]] QWidget* container() const { return container_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* container_;
    std::vector<CollapsiblePanel*> order_;
};

}  // namespace quorvel
