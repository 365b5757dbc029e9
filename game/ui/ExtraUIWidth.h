#pragma once
// The width a screen has beyond a bar layout's design width, in UI units (the canvas is 450 high), for bars
// that keep clear of a wide phone's rounded corners. Logs the figures it used, as the bars always have.

/// UI units by which the screen is wider than `designWidth`, 0 when it is not.
float ExtraUIWidth(float designWidth);
