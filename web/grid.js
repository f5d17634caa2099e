// The host window's sheet, on one canvas.

import { place } from './dom.js';

// Below this many pixels a cell's text is drawn as a bar.
const SMALLEST_READABLE_FONT = 5;
// Lines closer than this are thinned out: each is drawn only this far from
// the last one drawn, so that a zoomed-out sheet keeps its grid instead of
// turning into a solid field.
const CLOSEST_LINES = 3;
const GRIDLINE_COLOUR = '#c0c0c0';
const HEADING_COLOUR = '#c0c0c0';

// blocks: the runs of cells of the blocks the grid names, by row and then
// column: [row, first column, alignments, text, ...], the alignments a
// letter for each text ("l" left, "r" right).
export function drawGrid(canvas, grid, blocks, origin) {
    const rect = grid.rect;
    const width = rect[2] - rect[0];
    const height = rect[3] - rect[1];
    const scale = window.devicePixelRatio || 1;
    place(canvas, rect, origin);
    // The zoom it shows, for whoever watches the page.
    canvas.dataset.zoom = grid.zoom;
    canvas.width = Math.max(1, Math.round(width * scale));
    canvas.height = Math.max(1, Math.round(height * scale));
    const g = canvas.getContext('2d');
    g.setTransform(scale, 0, 0, scale, -rect[0] * scale, -rect[1] * scale);
    g.fillStyle = '#fff';
    g.fillRect(rect[0], rect[1], width, height);

    // The cell font, which the headings use too.
    const fontSize = grid.fontSize;
    const edges = {
        columns: spacedEdges(grid.columns.map((c) => c.left + c.width)),
        rows: spacedEdges(grid.rows.map((r) => r.top + r.height)),
    };
    const active = areaBox(grid, grid.active[0], grid.active[1], grid.active[0], grid.active[1]);
    drawSelection(g, grid, active);
    drawGridlines(g, grid, edges);
    drawCellTexts(g, grid, blocks, fontSize);
    drawHeadings(g, grid, edges, fontSize);
    if (active) {
        g.strokeStyle = '#000';
        g.lineWidth = 2;
        g.strokeRect(active[0], active[1], active[2] - active[0] - 1, active[3] - active[1] - 1);
    }
}

// The lines' positions that are drawn: the first, and then each one at
// least CLOSEST_LINES past the last one kept.
function spacedEdges(positions) {
    const kept = [];
    for (const at of positions) {
        if (!kept.length || at - kept[kept.length - 1] >= CLOSEST_LINES) kept.push(at);
    }
    return kept;
}

// The selection, shaded, the active cell left white as the host shows it.
function drawSelection(g, grid, active) {
    g.fillStyle = 'rgba(0, 0, 128, 0.18)';
    for (const [r1, c1, r2, c2] of grid.selection) {
        const box = areaBox(grid, r1, c1, r2, c2);
        if (box) g.fillRect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
    }
    if (active) {
        g.fillStyle = '#fff';
        g.fillRect(active[0], active[1], active[2] - active[0], active[3] - active[1]);
    }
}

// A vertical line down from `top` to `bottom` at each x, and a horizontal
// one from `left` to `right` at each y, on the pixels just before them.
function strokeVertical(g, xs, top, bottom) {
    for (const x of xs) {
        g.moveTo(x - 0.5, top);
        g.lineTo(x - 0.5, bottom);
    }
}

function strokeHorizontal(g, ys, left, right) {
    for (const y of ys) {
        g.moveTo(left, y - 0.5);
        g.lineTo(right, y - 0.5);
    }
}

function drawGridlines(g, grid, edges) {
    const rect = grid.rect;
    g.strokeStyle = GRIDLINE_COLOUR;
    g.lineWidth = 1;
    g.beginPath();
    strokeVertical(g, edges.columns, rect[1] + grid.headerHeight, rect[3]);
    strokeHorizontal(g, edges.rows, rect[0] + grid.headerWidth, rect[2]);
    g.stroke();
}

// Texts' widths, by font, kept from one drawing to the next: a page
// scrolled, or a zoom changed back, brings mostly texts already measured.
// Let go once too many texts were seen.
const MOST_WIDTHS_KEPT = 100000;
const widthsByFont = new Map(); // font: (text: width)
let widthsKept = 0;
function textWidths(g) {
    if (widthsKept > MOST_WIDTHS_KEPT) {
        widthsByFont.clear();
        widthsKept = 0;
    }
    let of = widthsByFont.get(g.font);
    if (!of) widthsByFont.set(g.font, of = new Map());
    return (text) => {
        let width = of.get(text);
        if (width === undefined) {
            width = g.measureText(text).width;
            of.set(text, width);
            ++widthsKept;
        }
        return width;
    };
}

// The lines on show by index, for the cells' runs: hidden ones leave holes.
function linesByIndex(grid) {
    const columns = [];
    for (const column of grid.columns) columns[column.index] = column;
    const firstRow = grid.rows[0].index;
    const lastRow = grid.rows[grid.rows.length - 1].index;
    const rows = [];
    for (const row of grid.rows) rows[row.index - firstRow] = row;
    return { columns, rows, firstRow, lastRow };
}

// Whether a block's runs ([row, first column, alignments, text, ...], by
// row) reach the rows on show: a block lies below, above or across them.
function reachesRows(runs, { firstRow, lastRow }) {
    return runs.length > 0 && runs[0][0] <= lastRow && runs[runs.length - 1][0] >= firstRow;
}
const RIGHT = 'r'.charCodeAt(0);

// A zoomed-out sheet shows tens of thousands of cells, mostly a few texts
// over and over: each text is measured once, and only a text wider than its
// cell is clipped to it. Text too small to read is drawn as a grey bar of
// its width, which is all the eye gets of it anyway. Each text stands at
// the side of its cell the machine lines it up on, the grid's padding in.
function drawCellTexts(g, grid, blocks, fontSize) {
    if (!grid.columns.length || !grid.rows.length) return;
    g.font = `${fontSize}px Arial, sans-serif`;
    g.textBaseline = 'middle';
    g.textAlign = 'left';
    g.fillStyle = '#000';
    if (fontSize < SMALLEST_READABLE_FONT) {
        drawBars(g, grid, blocks, fontSize);
        return;
    }
    const lines = linesByIndex(grid);
    const widthOf = textWidths(g);
    const padding = grid.paddingLeft + grid.paddingRight;
    for (const runs of blocks) {
        if (!reachesRows(runs, lines)) continue;
        for (const run of runs) {
            const row = lines.rows[run[0] - lines.firstRow];
            if (!row) continue;
            const y = row.top + row.height / 2;
            for (let i = 3; i < run.length; ++i) {
                const column = lines.columns[run[1] + i - 3];
                if (!column) continue;
                const text = run[i];
                const textWidth = widthOf(text);
                const x = run[2].charCodeAt(i - 3) === RIGHT
                    ? column.left + column.width - grid.paddingRight - textWidth
                    : column.left + grid.paddingLeft;
                if (textWidth + padding <= column.width && fontSize < row.height) {
                    g.fillText(text, x, y);
                    continue;
                }
                g.save();
                g.beginPath();
                g.rect(column.left, row.top, column.width - 1, row.height - 1);
                g.clip();
                g.fillText(text, x, y);
                g.restore();
            }
        }
    }
}

// The bars, set as the canvas's own pixels on a layer of their own, then
// laid over the canvas at once: a zoomed-out sheet shows tens of thousands,
// and as many rectangles of a path took most of its drawing. Each bar is
// at least a pixel each way, as a text is at least a dot; one wider than
// its cell spans the cell, the padding in. The layer is kept for the next
// drawing of the same size.
const BAR_PIXEL = 0xff808080; // #808080, opaque, as the canvas's bytes read
const layer = { pixels: null, canvas: null };
function drawBars(g, grid, blocks, fontSize) {
    const { width, height } = g.canvas;
    if (!layer.pixels || layer.pixels.width !== width || layer.pixels.height !== height) {
        layer.pixels = new ImageData(width, height);
        layer.canvas = new OffscreenCanvas(width, height);
    }
    const pixels = new Uint32Array(layer.pixels.data.buffer);
    pixels.fill(0);
    const [gridLeft, gridTop] = grid.rect;
    const scale = width / (grid.rect[2] - gridLeft);
    const barHeight = Math.max(1, Math.round(fontSize / 2));
    const { paddingLeft, paddingRight } = grid;
    const padding = paddingLeft + paddingRight;
    const lines = linesByIndex(grid);
    const widthOf = textWidths(g);
    for (const runs of blocks) {
        if (!reachesRows(runs, lines)) continue;
        for (const run of runs) {
            const row = lines.rows[run[0] - lines.firstRow];
            if (!row) continue;
            // The bar's pixel rows, the same for the whole run.
            const y = Math.floor(row.top + row.height / 2 - barHeight / 2) - gridTop;
            const top = Math.max(0, Math.round(y * scale));
            const bottom = Math.min(height, Math.max(top + 1, Math.round((y + barHeight) * scale)));
            const readable = fontSize < row.height;
            for (let i = 3; i < run.length; ++i) {
                const column = lines.columns[run[1] + i - 3];
                if (!column) continue;
                const textWidth = widthOf(run[i]);
                let x = column.left + paddingLeft;
                let barWidth = Math.max(0, column.width - padding);
                if (readable && textWidth + padding <= column.width) {
                    barWidth = textWidth;
                    if (run[2].charCodeAt(i - 3) === RIGHT) {
                        x = column.left + column.width - paddingRight - textWidth;
                    }
                }
                const left = Math.max(0, Math.round((x - gridLeft) * scale));
                const right = Math.min(width,
                    Math.max(left + 1, Math.round((x + barWidth - gridLeft) * scale)));
                for (let line = top * width; line < bottom * width; line += width) {
                    for (let at = line + left; at < line + right; ++at) pixels[at] = BAR_PIXEL;
                }
            }
        }
    }
    layer.canvas.getContext('2d').putImageData(layer.pixels, 0, 0);
    g.save();
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(layer.canvas, 0, 0);
    g.restore();
}

// The headings over everything, in proportion to the cells: their letters
// and numbers in the cell font, each where it fits and can be read.
function drawHeadings(g, grid, edges, fontSize) {
    const rect = grid.rect;
    const cellLeft = rect[0] + grid.headerWidth;
    const cellTop = rect[1] + grid.headerHeight;
    g.fillStyle = HEADING_COLOUR;
    g.fillRect(rect[0], rect[1], rect[2] - rect[0], grid.headerHeight);
    g.fillRect(rect[0], rect[1], grid.headerWidth, rect[3] - rect[1]);
    g.strokeStyle = '#000';
    g.lineWidth = 1;
    g.beginPath();
    strokeHorizontal(g, [cellTop], rect[0], rect[2]);
    strokeVertical(g, [cellLeft], rect[1], rect[3]);
    strokeVertical(g, edges.columns, rect[1], cellTop);
    strokeHorizontal(g, edges.rows, rect[0], cellLeft);
    g.stroke();
    if (fontSize < SMALLEST_READABLE_FONT) return;
    g.font = `${fontSize}px Arial, sans-serif`;
    g.textBaseline = 'middle';
    g.fillStyle = '#000';
    g.textAlign = 'center';
    const fitsAcross = (text, room) => g.measureText(text).width + 2 <= room;
    for (const column of grid.columns) {
        if (fitsAcross(column.name, column.width) && fontSize < grid.headerHeight) {
            g.fillText(column.name, column.left + column.width / 2, rect[1] + grid.headerHeight / 2);
        }
    }
    for (const row of grid.rows) {
        if (fitsAcross(row.name, grid.headerWidth) && fontSize < row.height + 2) {
            g.fillText(row.name, rect[0] + grid.headerWidth / 2, row.top + row.height / 2);
        }
    }
}

// The screen box of a cell area, clipped to what is visible, or null.
function areaBox(grid, r1, c1, r2, c2) {
    const columns = grid.columns.filter((c) => c.index >= c1 && c.index <= c2);
    const rows = grid.rows.filter((r) => r.index >= r1 && r.index <= r2);
    if (!columns.length || !rows.length) return null;
    const lastColumn = columns[columns.length - 1];
    const lastRow = rows[rows.length - 1];
    return [columns[0].left, rows[0].top, lastColumn.left + lastColumn.width,
        lastRow.top + lastRow.height];
}
