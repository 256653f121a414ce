/*
 * Paints the window's banner in code. A left-to-right navy gradient fills the widget. A sampled
 * wave with three dotted guide lines runs across its right part, and the program's name sits at
 * the left in bold white. The height is fixed at kHeight in both size hints and in the fixed
 * vertical policy; the width expands.
 */
#include "app/Banner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zel {

namespace {
constexpr int kHeight = 64;
const QColor kNavy(0, 0, 128);
const QColor kDeep(0, 40, 96);
const QColor kTrace(120, 200, 255);
}  // namespace

Banner::Banner(QWidget* parent) : QWidget(parent) {
    setObjectName("LogoPicture");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName("ZEL-Programmer");
}

QSize Banner::sizeHint() const { return {792, kHeight}; }

QSize Banner::minimumSizeHint() const { return {200, kHeight}; }

void Banner::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();

    QLinearGradient sky(area.topLeft(), area.topRight());
    sky.setColorAt(0.0, kNavy);
    sky.setColorAt(1.0, kDeep);
    painter.fillRect(area, sky);

    // A logged value over time: a slow wave with a daily ripple, sampled like a logger does.
    QPainterPath trace;
    // The trace runs from 45% of the width to 16 px short of the right edge. At 792 px wide, left
    // is 356.4 and width is 419.6.
    const double left = area.width() * 0.45;
    const double width = area.width() - left - 16;
    const double middle = area.height() * 0.55;
    const int samples = 96;
    // The loop runs i from 0 to 96 inclusive, so it draws 97 points with t from 0 to 1.
    for (int i = 0; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        // The amplitudes 0.22 and 0.08 of the height add up to at most 0.30 around the middle at
        // 55%, so y stays between 25% and 85% of the height.
        const double y =
            middle - area.height() * (0.22 * std::sin(t * 6.3) + 0.08 * std::sin(t * 41.0));
        const QPointF point(left + t * width, y);
        if (i == 0) {
            trace.moveTo(point);
        } else {
            trace.lineTo(point);
        }
    }
    painter.setPen(QPen(kTrace, 2.0));
    painter.drawPath(trace);
    // A dotted white pen at alpha 60, so the guide lines stay faint over the gradient.
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1.0, Qt::DotLine));
    // Three lines at 1/4, 2/4 and 3/4 of the trace's width, inset 8 px at the top and bottom.
    for (int i = 1; i < 4; ++i) {
        const double x = left + width * i / 4.0;
        painter.drawLine(QPointF(x, 8), QPointF(x, area.height() - 8));
    }

    QFont font = painter.font();
    font.setBold(true);
    // 42% of the height: at 64 px that is 26.88, truncated to 26 px.
    font.setPixelSize(static_cast<int>(area.height() * 0.42));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("ZEL-Programmer"));
}

}  // namespace zel
