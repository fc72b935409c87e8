#pragma once

class StaticImage;

// Whether a picture is opaque (alpha 63 or more) at a point of the space.
// The sprite's own test takes a picture without a pivot to be at the origin;
// this one maps the point to the picture's top-left corner first (its centre
// for a centred picture), so pictures placed anywhere can be pressed.
bool PictureHitTest(StaticImage& picture, int x, int y);
