// The precompiled header of the test executables: the common one plus
// GoogleTest and GoogleMock.
#pragma once

#include "cmake/pch/common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
