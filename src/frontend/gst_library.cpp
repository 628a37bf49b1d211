// The app and video libraries by soname (they bring the core, GObject and GLib along), every
// call looked up, then gst_init_check.
#include "frontend/gst_library.h"

#include <optional>

#include "frontend/runtime_library.h"

namespace frontend {

namespace {

using Opened = OpenedLibrary<GstLibrary>;

// Fills `l` by looking each call up by name. The chain stops at the first name that is not found,
// so after a false result `l` may be only partly filled and must not be used. The GLib, GObject
// and GStreamer core calls are looked up through `app` too; only the gst_video ones go through
// `video`.
bool FindCalls(const RuntimeLibrary& app, const RuntimeLibrary& video, GstLibrary& l) {
    // The three quark functions stay local because `l` keeps the values they return, not the
    // functions.
    GQuark (*resourceErrorQuark)() = nullptr;
    GQuark (*streamErrorQuark)() = nullptr;
    GQuark (*coreErrorQuark)() = nullptr;
    const bool found =
        app.Find("g_error_free", l.errorFree) && app.Find("g_object_set", l.objectSet) &&
        app.Find("g_object_get", l.objectGet) &&
        app.Find("g_object_class_find_property", l.objectClassFindProperty) &&
        app.Find("g_object_add_weak_pointer", l.objectAddWeakPointer) &&
        app.Find("g_object_remove_weak_pointer", l.objectRemoveWeakPointer) &&
        app.Find("g_signal_connect_data", l.signalConnectData) &&
        app.Find("gst_element_factory_make", l.elementFactoryMake) &&
        app.Find("gst_pipeline_new", l.pipelineNew) &&
        app.Find("gst_object_ref_sink", l.objectRefSink) &&
        app.Find("gst_object_unref", l.objectUnref) &&
        app.Find("gst_mini_object_unref", l.miniObjectUnref) &&
        app.Find("gst_bin_add_many", l.binAddMany) &&
        app.Find("gst_element_link_many", l.elementLinkMany) &&
        app.Find("gst_element_sync_state_with_parent", l.elementSyncStateWithParent) &&
        app.Find("gst_element_set_state", l.elementSetState) &&
        app.Find("gst_element_get_bus", l.elementGetBus) &&
        app.Find("gst_element_get_static_pad", l.elementGetStaticPad) &&
        app.Find("gst_element_query", l.elementQuery) &&
        app.Find("gst_element_seek_simple", l.elementSeekSimple) &&
        app.Find("gst_pad_link", l.padLink) &&
        app.Find("gst_pad_get_current_caps", l.padGetCurrentCaps) &&
        app.Find("gst_pad_query_caps", l.padQueryCaps) &&
        app.Find("gst_caps_new_simple", l.capsNewSimple) &&
        app.Find("gst_caps_is_empty", l.capsIsEmpty) &&
        app.Find("gst_caps_get_structure", l.capsGetStructure) &&
        app.Find("gst_structure_get_name", l.structureGetName) &&
        app.Find("gst_bus_pop_filtered", l.busPopFiltered) &&
        app.Find("gst_bus_set_flushing", l.busSetFlushing) &&
        app.Find("gst_message_parse_error", l.messageParseError) &&
        app.Find("gst_query_new_seeking", l.queryNewSeeking) &&
        app.Find("gst_query_parse_seeking", l.queryParseSeeking) &&
        app.Find("gst_sample_get_caps", l.sampleGetCaps) &&
        app.Find("gst_sample_get_buffer", l.sampleGetBuffer) &&
        app.Find("gst_resource_error_quark", resourceErrorQuark) &&
        app.Find("gst_stream_error_quark", streamErrorQuark) &&
        app.Find("gst_core_error_quark", coreErrorQuark) &&
        app.Find("gst_app_sink_try_pull_sample", l.appSinkTryPullSample) &&
        video.Find("gst_video_info_from_caps", l.videoInfoFromCaps) &&
        video.Find("gst_video_frame_map", l.videoFrameMap) &&
        video.Find("gst_video_frame_unmap", l.videoFrameUnmap);
    // Has to come before the quark calls below: a lookup the chain skipped leaves its pointer
    // null.
    if (!found) return false;
    // Each quark identifies an error domain, so one call per domain is enough and the result can
    // be compared with a GError's domain later.
    l.resourceError = resourceErrorQuark();
    l.streamError = streamErrorQuark();
    l.coreError = coreErrorQuark();
    return true;
}

// Works in stages: open both libraries, find the calls, initialise GStreamer, then read the type
// ids. Each early return leaves `ok` unset by this function, with `why` handed to the library
// opening or set here to say which stage failed.
Opened Open() {
    Opened opened;
    const std::optional<RuntimeLibrary> app =
        RuntimeLibrary::Open("libgstapp-1.0.so.0", opened.why);
    if (!app) return opened;
    const std::optional<RuntimeLibrary> video =
        RuntimeLibrary::Open("libgstvideo-1.0.so.0", opened.why);
    if (!video) return opened;
    // Needed only during this function, so it is looked up here and not stored in the GstLibrary.
    gboolean (*initCheck)(int*, char***, GError**) = nullptr;
    // These two symbols are variables, not functions: the lookup gives the address of a GType,
    // which is dereferenced only after initialisation has succeeded.
    GType* intRangeType = nullptr;
    GType* fractionType = nullptr;
    // FindCalls runs first, so `errorFree` is known to be present by the time an initialisation
    // error may need freeing.
    if (!FindCalls(*app, *video, opened.library) || !app->Find("gst_init_check", initCheck) ||
        !app->Find("_gst_int_range_type", intRangeType) ||
        !app->Find("_gst_fraction_type", fractionType)) {
        opened.why = "the GStreamer libraries lack calls of GStreamer 1";
        return opened;
    }
    // Stays null unless gst_init_check reports a failure. The two null arguments mean that no
    // command line is passed for GStreamer to parse.
    GError* error = nullptr;
    const bool started = initCheck(nullptr, nullptr, &error);
    // Freed before the result is tested, so the failing return below does not leak it; its message
    // is not carried into `why`.
    if (error) opened.library.errorFree(error);
    if (!started) {
        opened.why = "GStreamer cannot start";
        return opened;
    }
    // Set by the initialisation.
    opened.library.intRangeType = *intRangeType;
    opened.library.fractionType = *fractionType;
    // Set last, once the calls, quarks and type ids are all filled in.
    opened.ok = true;
    return opened;
}

}  // namespace

// `Open` is passed as a template argument, which gives this loader its own instantiation of
// OpenOnce.
const GstLibrary* OpenGst(std::string& why) { return OpenOnce<GstLibrary, Open>(why); }

}  // namespace frontend
