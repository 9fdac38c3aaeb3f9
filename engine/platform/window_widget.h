#pragma once

// The toolkit widget of a window of a registered class and of a dialog: turns the toolkit's events into
// the window's messages. Private to the platform layer.

#include <QWidget>

class VzWindowWidget : public QWidget {
public:
    VzWindowWidget(QWidget* parent, Qt::WindowFlags flags);
    ~VzWindowWidget() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// Enter and Escape in a dialog (dialog.cpp): true when the key was a dialog key and was handled.
struct VzWnd;
bool HandleDialogKey(VzWnd* dialog, int qtKey);
