#include "csv/csvpagegrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace csv {

namespace {

bool isPlaced(const PreparedBox &box)
{
    return std::isfinite(box.leftPx) && std::isfinite(box.topPx) && std::isfinite(box.widthPx)
        && std::isfinite(box.heightPx);
}

// Keeps the edges of one axis sorted and each once as they come: a page has a few dozen
// distinct edges among its thousands of boxes, so this costs less than sorting them all
// afterwards. Boxes come band by band, so an edge is most often one of the last two met (a
// box starts where the one before it ends; the boxes of a line share their top and bottom):
// those are looked at before the list is searched.
class EdgeCollector
{
public:
    explicit EdgeCollector(std::vector<double> &edges) : m_edges(edges) {}

    void add(double edge)
    {
        // A place gone stale by an insertion holds another edge and is simply not a match.
        for (const std::size_t place : m_recent) {
            if (place < m_edges.size() && m_edges[place] == edge) {
                remember(place);
                return;
            }
        }
        const auto at = std::lower_bound(m_edges.begin(), m_edges.end(), edge);
        const std::size_t place = std::size_t(at - m_edges.begin());
        if (at == m_edges.end() || *at != edge)
            m_edges.insert(at, edge);
        remember(place);
    }

private:
    void remember(std::size_t place)
    {
        if (m_recent[0] != place) {
            m_recent[1] = m_recent[0];
            m_recent[0] = place;
        }
    }

    std::vector<double> &m_edges;
    std::size_t m_recent[2] = {SIZE_MAX, SIZE_MAX};
};

} // namespace

void mergeNearEdges(std::vector<double> &edges)
{
    if (edges.empty())
        return;
    std::size_t kept = 0;
    for (std::size_t next = 1; next < edges.size(); ++next) {
        if (edges[next] - edges[kept] >= 0.5)
            ++kept;
        edges[kept] = edges[next]; // a nearer one replaces the current edge
    }
    edges.resize(kept + 1);
}

GridSpan gridSpan(const std::vector<double> &edges, double start, double size)
{
    GridSpan span;
    span.first = int(std::lower_bound(edges.begin(), edges.end(), start) - edges.begin());
    const double end = start + size;
    double position = start;
    std::size_t edge = std::size_t(span.first);
    while (position < end && edge + 1 < edges.size()) {
        ++edge;
        position = edges[edge];
        ++span.count;
    }
    return span;
}

PageGrid::PageGrid(const PreparedPage &page)
{
    EdgeCollector x(m_xEdges);
    EdgeCollector y(m_yEdges);
    for (const PreparedBox &box : page.boxes()) {
        if (!isPlaced(box))
            continue;
        x.add(box.leftPx);
        x.add(box.leftPx + box.widthPx);
        y.add(box.topPx);
        y.add(box.topPx + box.heightPx);
    }
    mergeNearEdges(m_xEdges);
    mergeNearEdges(m_yEdges);

    const std::size_t columns = m_xEdges.size();
    m_cells.assign(columns * m_yEdges.size(), kNoBox);
    for (std::size_t index = 0; index < page.boxes().size(); ++index) {
        const PreparedBox &box = page.boxes()[index];
        if (!isPlaced(box))
            continue;
        const GridSpan x = gridSpan(m_xEdges, box.leftPx, box.widthPx);
        const GridSpan y = gridSpan(m_yEdges, box.topPx, box.heightPx);
        for (int row = y.first; row < y.first + y.count; ++row) {
            for (int column = x.first; column < x.first + x.count; ++column)
                m_cells[std::size_t(row) * columns + column] = int(index);
        }
    }
}

} // namespace csv
