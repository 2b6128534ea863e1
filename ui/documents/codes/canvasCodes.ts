// A code drawing as pdfmake canvas rectangles, placed at a position given in printer dots so that
// every edge falls on the head's dot grid when the page origin does.
import type { CanvasElement } from 'pdfmake/interfaces';
import { pointsTeteEnPoints } from '../bande/mesures';
import type { DessinCode } from './dessinCodes';

export function rectanglesCanvas(d: DessinCode, x0: number, y0: number): CanvasElement[] {
  return d.rectangles.map((r) => ({
    type: 'rect',
    x: pointsTeteEnPoints(x0 + r.x),
    y: pointsTeteEnPoints(y0 + r.y),
    w: pointsTeteEnPoints(r.l),
    h: pointsTeteEnPoints(r.h),
    color: '#000000',
  }));
}
