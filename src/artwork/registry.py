"""Design functions by id. A design function returns (w, h, parts), where a
part is fill(shape), fill(shape, even_odd=True) or stroke(shape, width)."""

from shapes import path_data

DESIGNS = {}


def design(design_id):
    def register(fn):
        if design_id in DESIGNS:
            raise ValueError("design drawn twice: " + design_id)
        DESIGNS[design_id] = fn
        return fn
    return register


def fill(shape, even_odd=False):
    part = {"d": shape if isinstance(shape, str) else path_data(shape)}
    if even_odd:
        part["e"] = 1
    return part


def stroke(shape, width):
    return {"d": shape if isinstance(shape, str) else path_data(shape), "s": width}
