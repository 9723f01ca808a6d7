// SPDX-License-Identifier: GPL-3.0-or-later
// The depth profile page of one borehole, A4 portrait: depth downwards from ground level, k on a
// logarithmic axis of whole decades, each tested interval a bar over its depth range at its k with the
// 95 % interval as a whisker, the tests without k marked at their depth with the reason, the stratum
// column beside the depth axis and the recovered water levels on a second depth scale. Drawn on the
// surface in use, preview or printer, PDF or image, in millimetres from the paper's corner.
#pragma once

#include "list/depthprofile.h"

#include <QString>
#include <vector>

class DrawingSurface;

// The page's places, millimetres from the paper's top-left corner.
namespace ProfilePage {
inline constexpr double FrameLeft = 15, FrameTop = 12, FrameRight = 195, FrameBottom = 285;
// The k axis; the depth axis is its height.
inline constexpr double PlotLeft = 60, PlotTop = 50, PlotRight = 168, PlotBottom = 262;
// The depth scale's line; the stratum column lies between it and the plot.
inline constexpr double DepthAxisX = 30;
// The column of the recovered water levels, its depth scale on the right line.
inline constexpr double LevelLeft = 171, LevelRight = 181;
} // namespace ProfilePage

inline const QString ProfileTitle = QStringLiteral("透水係数の深度分布");

// The scales of a borehole's page: k from 10^firstDecade to 10^lastDecade over the tests' k and their
// intervals (an interval reaching more than two decades past the k values is cut at the axis), depth
// from 0 to depthBottom in steps of depthStep, the deepest interval's bottom rounded up to a step.
struct ProfileAxes
{
    int firstDecade = -6;
    int lastDecade = -2;
    double depthBottom = 10;
    double depthStep = 1;

    double x(double k) const;     // mm on the page of k; beyond the plot for k off the axis
    double y(double depth) const; // mm on the page of a depth below ground level
};

ProfileAxes ProfileAxesOf(const BoreholeProfile &profile);

// "(page/pages)", as the list pages write theirs.
QString ProfilePageText(int page, int pages);
// The print queue's name of a page: "透水係数の深度分布 BH1 (1/3)".
QString ProfileDocName(const BoreholeProfile &profile, const QString &pageText);

// Draws the page on the surface in use, whose unit the caller has made millimetres with the origin at
// the paper's corner (the preview's user scale of the paper) or at the printable area's (a printer);
// every font size is multiplied by fontScale. Ends no document.
void DrawDepthProfilePage(DrawingSurface &surface, const BoreholeProfile &profile, const QString &pageText,
                          const QString &ownerLine, double fontScale = 1);

// Prints the page of profiles[index] as a document of its own: millimetres, font scale 1, named for
// the queue.
void PrintDepthProfilePage(DrawingSurface &printer, const std::vector<BoreholeProfile> &profiles, int index,
                           const QString &ownerLine);
// Prints every page, each a document of its own; the number of pages.
int PrintDepthProfiles(DrawingSurface &printer, const std::vector<BoreholeProfile> &profiles,
                       const QString &ownerLine);
