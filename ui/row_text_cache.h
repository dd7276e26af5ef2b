#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

#include <QString>

namespace korvane {

// The cell texts of the rows a grid formatted last, by row index: at most
// `capacity` rows, the oldest dropped first. References returned stay valid
// until that row is dropped or the cache is cleared.
class RowTextCache {
public:
    explicit RowTextCache(std::size_t capacity) : capacity_(capacity) {}

    const std::vector<QString>* find(int row) const
    {
        auto it = rows_.find(row);
        return it == rows_.end() ? nullptr : &it->second;
    }
    const std::vector<QString>& insert(int row, std::vector<QString> cells)
    {
        if (rows_.size() >= capacity_ && !order_.empty()) {
            rows_.erase(order_.front());
            order_.pop_front();
        }
        order_.push_back(row);
        return rows_.insert_or_assign(row, std::move(cells)).first->second;
    }
    void clear()
    {
        rows_.clear();
        order_.clear();
    }
    std::size_t size() const { return rows_.size(); }

private:
    std::size_t capacity_;
    std::unordered_map<int, std::vector<QString>> rows_;
    std::deque<int> order_;
};

}  // namespace korvane
