/*
 * Turns SVG path text into a QPainterPath in one pass. The scanner hands out command letters,
 * numbers and arc flags, while parse keeps the current point, the start of the subpath and the
 * command in force, and appends to the path as it goes. Arcs take a detour through arcTo, which
 * splits them into cubic curves. Any failed read abandons the whole path, so a caller gets either
 * all of the data or an empty path.
 */
#include "views/images/IconPath.h"

#include <QtMath>

#include <cmath>
#include <optional>

namespace Corvane::Views {

namespace {

// A cursor over the text, which it views without copying, so the text must outlive it. A failed
// read leaves the cursor at the token it could not read.
class Scanner {
public:
    explicit Scanner(QStringView data) : m_data(data) {}

    void skipSeparators()
    {
        while (m_at < m_data.size() && (m_data[m_at].isSpace() || m_data[m_at] == u','))
            ++m_at;
    }
    bool atEnd()
    {
        skipSeparators();
        return m_at >= m_data.size();
    }
    bool atCommand()
    {
        skipSeparators();
        // The letter e is left out because it marks an exponent; a stray one is then taken as a
        // failed number instead of a command.
        return m_at < m_data.size() && m_data[m_at].isLetter() && m_data[m_at] != u'e' && m_data[m_at] != u'E';
    }
    // Reads without a bounds check, so call it only right after atCommand has given true.
    QChar command() { return m_data[m_at++]; }

    // Takes the longest number at the cursor, so numbers need no separator where a sign or a
    // second point ends the first: "10-5" gives 10 and -5, and "1.5.5" gives 1.5 and .5.
    std::optional<double> number()
    {
        skipSeparators();
        const qsizetype start = m_at;
        const auto digits = [this] {
            const qsizetype from = m_at;
            while (m_at < m_data.size() && m_data[m_at].isDigit())
                ++m_at;
            return m_at > from;
        };
        if (m_at < m_data.size() && (m_data[m_at] == u'-' || m_data[m_at] == u'+'))
            ++m_at;
        bool any = digits();
        if (m_at < m_data.size() && m_data[m_at] == u'.') {
            ++m_at;
            // Digits on one side of the point are enough, as in ".5" or "5."; a lone point is
            // refused.
            any = digits() || any;
        }
        if (!any) {
            m_at = start;
            return std::nullopt;
        }
        if (m_at < m_data.size() && (m_data[m_at] == u'e' || m_data[m_at] == u'E')) {
            // The exponent counts only when digits follow. In "2e+" the cursor goes back to the e
            // and the number is 2.
            const qsizetype mark = m_at++;
            if (m_at < m_data.size() && (m_data[m_at] == u'-' || m_data[m_at] == u'+'))
                ++m_at;
            if (!digits())
                m_at = mark;
        }
        bool ok = false;
        const double value = m_data.sliced(start, m_at - start).toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            m_at = start;
            return std::nullopt;
        }
        return value;
    }

    // An arc's flag: a single 0 or 1, which may touch the next number.
    std::optional<bool> flag()
    {
        // Taking one character only is what splits packed data: "0110" reads as the flags 0 and 1
        // and then the number 10.
        skipSeparators();
        if (m_at < m_data.size() && (m_data[m_at] == u'0' || m_data[m_at] == u'1'))
            return m_data[m_at++] == u'1';
        return std::nullopt;
    }

private:
    QStringView m_data;
    qsizetype m_at = 0;
};

// The elliptical arc from `from` to `to` as cubic curves, after the endpoint-to-centre
// conversion of the SVG rules (radii too small for the chord are scaled up).
void arcTo(QPainterPath& path, QPointF from, double rx, double ry, double rotation, bool large, bool sweep,
           QPointF to)
{
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = qDegreesToRadians(rotation);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // Above 1 the ellipse cannot span the two points. For a chord of 10 and radii of 3 it is 25 /
    // 9, and its root 5 / 3 enlarges the radii to 5, just enough.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After scaling, num should be zero but rounding can push it slightly below; the clamp keeps
    // the root from giving NaN.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both points, with centres on opposite sides of the chord; the sign
    // picks the one that fits the two flags.
    if (large == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1 - cxp) / rx;
    const double uy = (y1 - cyp) / ry;
    const double start = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // atan2 gives the turn between -180 and 180 degrees, so a turn against the wanted direction is
    // replaced by its complement: -90 with sweep set becomes 270.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    // A curve covers at most a quarter turn, so a half turn takes two. The small subtraction keeps
    // a rounding error from adding a needless extra segment to an exact quarter.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // The length of the control handles relative to the tangent; for a quarter turn it is about
    // 0.5523.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto point = [&](double t) {
        return QPointF(cx + rx * std::cos(t) * cosPhi - ry * std::sin(t) * sinPhi,
                       cy + rx * std::cos(t) * sinPhi + ry * std::sin(t) * cosPhi);
    };
    const auto tangent = [&](double t) {
        return QPointF(-rx * std::sin(t) * cosPhi - ry * std::cos(t) * sinPhi,
                       -rx * std::sin(t) * sinPhi + ry * std::cos(t) * cosPhi);
    };
    for (int i = 0; i < segments; ++i) {
        const double t1 = start + i * step;
        const double t2 = t1 + step;
        // The last curve ends on the given point itself, not on a computed one, so rounding leaves
        // no gap before the next command.
        const QPointF end = i + 1 == segments ? to : point(t2);
        path.cubicTo(point(t1) + k * tangent(t1), point(t2) - k * tangent(t2), end);
    }
}

} // namespace

QPainterPath IconPath::parse(QStringView data)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    Scanner scanner(data);
    QPointF current;
    QPointF subpathStart;
    QChar command;
    while (!scanner.atEnd()) {
        if (scanner.atCommand())
            command = scanner.command();
        else if (command.isNull() || command == u'Z' || command == u'z')
            return {};
        const bool relative = command.isLower();
        // Fixed before the current point moves, so both control points and the end of a relative
        // curve are measured from the curve's start.
        const QPointF origin = relative ? current : QPointF();
        const auto pair = [&scanner]() -> std::optional<QPointF> {
            const auto x = scanner.number();
            const auto y = x ? scanner.number() : std::nullopt;
            if (!y)
                return std::nullopt;
            return QPointF(*x, *y);
        };
        switch (command.toUpper().unicode()) {
        case u'M': {
            const auto to = pair();
            if (!to)
                return {};
            current = origin + *to;
            subpathStart = current;
            path.moveTo(current);
            // Further pairs after a move are lines, in the same absolute or relative mode.
            command = relative ? u'l' : u'L';
            break;
        }
        case u'L': {
            const auto to = pair();
            if (!to)
                return {};
            current = origin + *to;
            path.lineTo(current);
            break;
        }
        case u'H':
        case u'V': {
            const auto value = scanner.number();
            if (!value)
                return {};
            if (command.toUpper() == u'H')
                current.setX((relative ? current.x() : 0) + *value);
            else
                current.setY((relative ? current.y() : 0) + *value);
            path.lineTo(current);
            break;
        }
        case u'C': {
            const auto c1 = pair();
            // Each read depends on the one before, so one missing number empties all later values
            // and the single check of the end point covers them.
            const auto c2 = c1 ? pair() : std::nullopt;
            const auto to = c2 ? pair() : std::nullopt;
            if (!to)
                return {};
            path.cubicTo(origin + *c1, origin + *c2, origin + *to);
            current = origin + *to;
            break;
        }
        case u'A': {
            const auto rx = scanner.number();
            const auto ry = rx ? scanner.number() : std::nullopt;
            const auto rotation = ry ? scanner.number() : std::nullopt;
            const auto large = rotation ? scanner.flag() : std::nullopt;
            const auto sweep = large ? scanner.flag() : std::nullopt;
            const auto to = sweep ? pair() : std::nullopt;
            if (!to)
                return {};
            arcTo(path, current, *rx, *ry, *rotation, *large, *sweep, origin + *to);
            current = origin + *to;
            break;
        }
        case u'Z':
            path.closeSubpath();
            // A relative command after closing starts from the subpath's first point, not from the
            // last one drawn.
            current = subpathStart;
            break;
        default: return {};
        }
    }
    return path;
}

} // namespace Corvane::Views
