// GStreamer, opened by the first trailer played rather than when the game starts: with GLib and
// GObject it is megabytes of resident memory and milliseconds of start-up, and most runs play no
// trailer (no feed address is set). Only the calls the trailer player makes.
#pragma once

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <string>

namespace frontend {

struct GstLibrary {
    // GLib and GObject.
    void (*errorFree)(GError*);
    void (*objectSet)(gpointer, const gchar*, ...);
    void (*objectGet)(gpointer, const gchar*, ...);
    GParamSpec* (*objectClassFindProperty)(GObjectClass*, const gchar*);
    void (*objectAddWeakPointer)(GObject*, gpointer*);
    void (*objectRemoveWeakPointer)(GObject*, gpointer*);
    gulong (*signalConnectData)(gpointer, const gchar*, GCallback, gpointer, GClosureNotify,
                                GConnectFlags);
    // The core.
    GstElement* (*elementFactoryMake)(const gchar*, const gchar*);
    GstElement* (*pipelineNew)(const gchar*);
    gpointer (*objectRefSink)(gpointer);
    void (*objectUnref)(gpointer);
    void (*miniObjectUnref)(GstMiniObject*);  // what the caps, message, query, sample unrefs do
    void (*binAddMany)(GstBin*, GstElement*, ...);
    gboolean (*elementLinkMany)(GstElement*, GstElement*, ...);
    gboolean (*elementSyncStateWithParent)(GstElement*);
    GstStateChangeReturn (*elementSetState)(GstElement*, GstState);
    GstBus* (*elementGetBus)(GstElement*);
    GstPad* (*elementGetStaticPad)(GstElement*, const gchar*);
    gboolean (*elementQuery)(GstElement*, GstQuery*);
    gboolean (*elementSeekSimple)(GstElement*, GstFormat, GstSeekFlags, gint64);
    GstPadLinkReturn (*padLink)(GstPad*, GstPad*);
    GstCaps* (*padGetCurrentCaps)(GstPad*);
    GstCaps* (*padQueryCaps)(GstPad*, GstCaps*);
    GstCaps* (*capsNewSimple)(const char*, const char*, ...);
    gboolean (*capsIsEmpty)(const GstCaps*);
    GstStructure* (*capsGetStructure)(const GstCaps*, guint);
    const gchar* (*structureGetName)(const GstStructure*);
    GstMessage* (*busPopFiltered)(GstBus*, GstMessageType);
    void (*busSetFlushing)(GstBus*, gboolean);
    void (*messageParseError)(GstMessage*, GError**, gchar**);
    GstQuery* (*queryNewSeeking)(GstFormat);
    void (*queryParseSeeking)(GstQuery*, GstFormat*, gboolean*, gint64*, gint64*);
    GstCaps* (*sampleGetCaps)(GstSample*);
    GstBuffer* (*sampleGetBuffer)(GstSample*);
    GQuark resourceError = 0;  // GST_RESOURCE_ERROR, GST_STREAM_ERROR, GST_CORE_ERROR
    GQuark streamError = 0;
    GQuark coreError = 0;
    GType intRangeType = 0;  // GST_TYPE_INT_RANGE, GST_TYPE_FRACTION
    GType fractionType = 0;
    // The app and video libraries.
    GstSample* (*appSinkTryPullSample)(GstAppSink*, GstClockTime);
    gboolean (*videoInfoFromCaps)(GstVideoInfo*, const GstCaps*);
    gboolean (*videoFrameMap)(GstVideoFrame*, const GstVideoInfo*, GstBuffer*, GstMapFlags);
    void (*videoFrameUnmap)(GstVideoFrame*);
};

// The libraries opened and GStreamer initialised, once for the process; null when either fails
// (then `why` says which), and it stays a failure.
const GstLibrary* OpenGst(std::string& why);

}  // namespace frontend
