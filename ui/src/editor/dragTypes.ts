// Drags made inside the page carry their data under private types, so a
// drop on the text (or anywhere else) never types an id into a chapter.
export const BINDER_DRAG_TYPE = 'application/x-wrenmoor-binder';

const PRIVATE_TYPES = [BINDER_DRAG_TYPE, 'application/x-wrenmoor-map'];

export function carriesPrivateDrag(data: DataTransfer): boolean {
  return PRIVATE_TYPES.some((type) => data.types.includes(type));
}
