/*
 * Lays out cells along one axis and works out how far it can scroll. VisibleSpans walks the fixed
 * cells and then those from the first scrolled one; position lookups and hit tests all search its
 * result. MaxFirst and FirstShowing instead add up extents backwards from a cell to find where a
 * view must begin. The axis changes nothing itself: it returns new positions to its caller.
 */
#include "ui/framework/grid_axis.h"

namespace zarn {

// Only a reference to sizes is kept, so the vector must outlive the axis.
TGridAxis::TGridAxis(const std::vector<int>& sizes, int fixedCount, int first, bool fixedLines,
                     bool lines, int limit)
    : FSizes(sizes),
      FFixedCount(fixedCount),
      FFirst(first),
      FFixedLines(fixedLines),
      FLines(lines),
      FLimit(limit) {}

int TGridAxis::FixedExtent() const {
  int extent = 0;
  for (int i = 0; i < FFixedCount && i < Count(); ++i) extent += Extent(i);
  return extent;
}

std::vector<TGridAxis::TSpan> TGridAxis::VisibleSpans() const {
  std::vector<TSpan> spans;
  int pos = 0;
  const auto walk = [&](int from, int to) {
    // A cell that starts before the limit is included even if it is cut off. With lines, sizes 50
    // and 20 give spans 0 to 50 and 51 to 71.
    for (int i = from; i < to && pos < FLimit; ++i) {
      spans.push_back({i, pos, pos + FSizes[static_cast<size_t>(i)]});
      pos += Extent(i);
    }
  };
  walk(0, std::min(FFixedCount, Count()));
  walk(FFirst, Count());
  return spans;
}

bool TGridAxis::Start(int index, int& start) const {
  if (index >= FFixedCount && index < FFirst) return false;
  for (const TSpan& span : VisibleSpans()) {
    if (span.index == index) {
      start = span.start;
      return true;
    }
  }
  return false;
}

int TGridAxis::IndexAt(int pos) const {
  if (pos < 0) return -1;
  int found = -1;
  for (const TSpan& span : VisibleSpans()) {
    if (pos >= span.start && pos < span.start + Extent(span.index)) found = span.index;
  }
  return found;
}

int TGridAxis::BorderAt(int pos, int margin) const {
  // The last match wins: with sizes 50 and 0 and no lines both cells end at 50, and index 1 is
  // found.
  int found = -1;
  for (const TSpan& span : VisibleSpans()) {
    if (pos >= span.end - margin && pos <= span.end + margin) found = span.index;
  }
  return found;
}

int TGridAxis::MaxFirst() const {
  if (Count() <= FFixedCount) return FFixedCount;
  const int available = FLimit - FixedExtent();
  int first = Count() - 1;
  int used = Extent(first);
  // With five cells of extent 30, none fixed and a limit of 100, cells 4, 3 and 2 take 90 and a
  // fourth would need 120, so the result is 2.
  while (first > FFixedCount && used + Extent(first - 1) <= available) {
    --first;
    used += Extent(first);
  }
  return first;
}

int TGridAxis::FirstShowing(int index) const {
  if (index < FFixedCount || index >= Count()) return FFirst;
  if (index < FFirst) return index;
  // The lowest first cell that still shows the whole of this one.
  const int available = FLimit - FixedExtent();
  int first = index;
  int used = Extent(index);
  // Stopping at FFirst leaves the view unmoved when the cell already fits.
  while (first > FFirst && used + Extent(first - 1) <= available) {
    --first;
    used += Extent(first);
  }
  return first;
}

int TGridAxis::VisibleCount() const {
  int available = FLimit - FixedExtent();
  int count = 0;
  for (int i = FFirst; i < Count(); ++i) {
    available -= Extent(i);
    if (available < 0) break;
    ++count;
  }
  return count;
}

SCROLLINFO TGridAxis::ScrollInfo() const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (Count() > FFixedCount) {
    info.nMin = FFixedCount;
    info.nMax = Count() - 1;
    // The bar's farthest position is nMax - nPage + 1, which this page size makes equal to
    // MaxFirst: 5 cells with MaxFirst 2 give 4 - 3 + 1 = 2.
    info.nPage = static_cast<UINT>(Count() - MaxFirst());
    info.nPos = FFirst;
  } else {
    info.nPage = 1;
  }
  return info;
}

}  // namespace zarn
