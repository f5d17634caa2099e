// The platform's scroll bars: a SCROLLBAR control, and the bars any window
// has of its own beside its client area, with the square where they meet;
// each part where the machine lays it out, the one held down drawn so.

import { element, place, idOf, setAttributes } from './dom.js';

// Draws a bar's parts in box, an element placed at the bar's rectangle:
// the track, the part of it held down, the arrows (gray while disabled)
// and the thumb.
export function drawBarParts(bar, box, look) {
    box.classList.add('platform-scrollbar', look);
    if (!bar.enabled) box.classList.add('disabled');
    const track = bar.pressed === 'pageBack' || bar.pressed === 'pageForward';
    if (track && bar.pressedRect) {
        place(element('div', 'abs scroll-track-pressed', box), bar.pressedRect, bar.rect);
    }
    const arrows = [
        ['arrowBack', bar.vertical ? 'up' : 'left', 'lineBack', bar.arrowBackEnabled],
        ['arrowForward', bar.vertical ? 'down' : 'right', 'lineForward', bar.arrowForwardEnabled],
    ];
    for (const [name, direction, pressedAs, enabled] of arrows) {
        const arrow = place(element('div', `abs scroll-arrow ${direction}`, box), bar[name],
            bar.rect);
        arrow.dataset.part = name;
        if (bar.pressed === pressedAs) arrow.classList.add('pressed');
        if (!enabled) arrow.classList.add('disabled');
    }
    if (bar.thumb) {
        const thumb = place(element('div', 'abs scroll-thumb', box), bar.thumb, bar.rect);
        thumb.dataset.part = 'thumb';
        if (bar.pressed === 'thumb') thumb.classList.add('pressed');
    }
    return box;
}

// What assistive technology is told of a bar: its orientation and value.
export function barAttributes(bar) {
    return {
        role: 'scrollbar', 'aria-orientation': bar.vertical ? 'vertical' : 'horizontal',
        'aria-valuemin': bar.rangeMin, 'aria-valuemax': bar.rangeMax,
        'aria-valuenow': bar.position, 'aria-disabled': bar.enabled ? null : 'true',
    };
}

// A window's own bars and their corner, in parent, whose corner is at
// origin; the bars scroll the window's element.
export function drawOwnBars(window, origin, parent, look) {
    for (const [name, label] of [['verticalBar', 'Vertical'], ['horizontalBar', 'Horizontal']]) {
        const bar = window[name];
        if (!bar) continue;
        const box = drawBarParts(bar, place(element('div', 'abs', parent), bar.rect, origin), look);
        box.dataset.bar = name;
        setAttributes(box, {
            ...barAttributes(bar), 'aria-controls': idOf(window.handle), 'aria-label': label,
        });
    }
    if (window.scrollCorner) {
        place(element('div', 'abs size-box', parent), window.scrollCorner, origin);
    }
}
