// A page snapshot put together as the page does: each host window's grid in
// its place, with the texts of the cell blocks it names as its "cells",
// [row, column, text, alignment] each.
#pragma once

#include "machine/page_snapshot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavixl_test {

inline nlohmann::json AssembledSnapshot(const sheethost::PageSnapshot &page)
{
    using nlohmann::json;
    json snapshot = json::parse(page.json);
    for (json &window : snapshot["windows"]) {
        if (!window.contains("host")) {
            continue;
        }
        auto part = std::find_if(
            page.grids.begin(), page.grids.end(),
            [&](const sheethost::GridPart &grid) { return grid.handle == window["handle"]; });
        if (part == page.grids.end() || part->version != window["host"]["gridVersion"]) {
            ADD_FAILURE() << "window " << window["handle"] << " has no grid of its version";
            continue;
        }
        json grid = json::parse(*part->json);
        json cells = json::array();
        for (const json &named : grid["cellBlocks"]) {
            auto block = std::find_if(
                page.blocks.begin(), page.blocks.end(), [&](const sheethost::CellBlockPart &b) {
                    return b.handle == window["handle"] && b.cellsVersion == grid["cellsVersion"] &&
                           named == json::array({b.block.row, b.block.column});
                });
            if (block == page.blocks.end()) {
                ADD_FAILURE() << "the grid names block " << named << ", which is not there";
                continue;
            }
            // Each run's cells one by one: [row, column, text, alignment].
            for (const json &run : json::parse(*block->json)) {
                const std::string alignments = run[2];
                for (size_t i = 0; i < alignments.size(); ++i) {
                    cells.push_back({run[0], run[1].get<int>() + static_cast<int>(i), run[3 + i],
                                     alignments[i] == 'r' ? "right" : "left"});
                }
            }
        }
        grid["cells"] = std::move(cells);
        window["host"]["grid"] = std::move(grid);
    }
    return snapshot;
}

} // namespace tavixl_test
