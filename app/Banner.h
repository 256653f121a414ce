#pragma once
// The banner at the top of the window: the program's name over a drawn measurement trace.
// Painted in code, so the program ships no picture.

#include <QWidget>

namespace zel {

class Banner : public QWidget {
    Q_OBJECT
public:
    explicit Banner(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zel
