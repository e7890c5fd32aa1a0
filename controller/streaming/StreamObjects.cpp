#include "controller/streaming/StreamObjects.h"
