#pragma once
// Cyclic stepping through a linked list: past the last node comes the first, before the first the last.
#include <iterator>

namespace Framework::LinkedListNodeExtensions {

// node must be a node of the (non-empty) list.
template <class List, class It>
It NextOrFirst(List& list, It node) {
    It next = std::next(node);
    return next == list.end() ? list.begin() : next;
}

template <class List, class It>
It PreviousOrLast(List& list, It node) {
    return node == list.begin() ? std::prev(list.end()) : std::prev(node);
}

}  // namespace Framework::LinkedListNodeExtensions
