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

// blocks: the cell lists of the blocks the grid names, [row, column, text,
// alignment] each, by row and then column.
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

// A zoomed-out sheet shows tens of thousands of cells, mostly a few texts
// over and over: each text is measured once, and only a text wider than its
// cell is clipped to it. Text too small to read is drawn as a grey bar of
// its width, which is all the eye gets of it anyway. Each text stands at
// the side of its cell the machine lines it up on, the grid's padding in.
function drawCellTexts(g, grid, blocks, fontSize) {
    if (!grid.columns.length || !grid.rows.length) return;
    // The visible lines by index; hidden ones leave holes.
    const columns = [];
    for (const column of grid.columns) columns[column.index] = column;
    const firstRow = grid.rows[0].index;
    const lastRow = grid.rows[grid.rows.length - 1].index;
    const rows = [];
    for (const row of grid.rows) rows[row.index - firstRow] = row;
    g.font = `${fontSize}px Arial, sans-serif`;
    g.textBaseline = 'middle';
    g.textAlign = 'left';
    g.fillStyle = '#000';
    const greeked = fontSize < SMALLEST_READABLE_FONT;
    if (greeked) {
        g.fillStyle = '#808080';
        g.beginPath();
    }
    const barHeight = Math.max(1, Math.round(fontSize / 2));
    const padding = grid.paddingLeft + grid.paddingRight;
    const measured = new Map(); // text: width
    for (const cells of blocks) {
        // A block lies below, above or across the rows on show.
        if (!cells.length || cells[0][0] > lastRow || cells[cells.length - 1][0] < firstRow) continue;
        for (const [rowIndex, columnIndex, text, alignment] of cells) {
            const column = columns[columnIndex];
            const row = rows[rowIndex - firstRow];
            if (!column || !row) continue;
            let textWidth = measured.get(text);
            if (textWidth === undefined) {
                textWidth = g.measureText(text).width;
                measured.set(text, textWidth);
            }
            const left = column.left + grid.paddingLeft;
            const x = alignment === 'right'
                ? column.left + column.width - grid.paddingRight - textWidth : left;
            const y = row.top + row.height / 2;
            const fits = textWidth + padding <= column.width && fontSize < row.height;
            if (greeked) {
                const width = fits ? textWidth : Math.max(0, column.width - padding);
                g.rect(fits ? x : left, Math.floor(y - barHeight / 2), width, barHeight);
            } else if (fits) {
                g.fillText(text, x, y);
            } else {
                g.save();
                g.beginPath();
                g.rect(column.left, row.top, column.width - 1, row.height - 1);
                g.clip();
                g.fillText(text, x, y);
                g.restore();
            }
        }
    }
    if (greeked) g.fill();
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
