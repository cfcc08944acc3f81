#pragma once
// The whole drawing layer in one include.
#include "platform/raster/Bitmap.h"
#include "platform/raster/Blit.h"
#include "platform/raster/Font.h"
#include "platform/raster/Geometry.h"
#include "platform/raster/Painter.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"
#include "platform/raster/text/Text.h"
