#pragma once
// A folder that is in no layer: broken.
