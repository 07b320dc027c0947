// Taking whole frame times off a clock. Everyday timing takes them one by one in single precision,
// as the frame rules read, so its frames keep their last rounding; a clock holding more than a
// bounded count of them is divided instead, so the cost never grows with the rate.
#pragma once

// The whole frame times `clock` holds, at most `most`, taken off it; what is left stays on the
// clock. frameTime must be above 0 and finite. An endless clock holds no whole count: it starts
// again at 0. The count may lie beyond every integer type.
double SpendFrameTimes(float& clock, float frameTime, double most);
