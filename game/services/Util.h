#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/core/TypeName.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// Time and number texts, device descriptions, folder paths and scene-tree helpers.
/// Main thread only: the breadth-first searches share one queue, so a search must not start
/// another search of this class from inside it.
class Util {
public:
    enum class iOSDeviceType { Unknown = 0, iPhone = 1, iPad = 2, iPod = 3 };

    // --- device and platform ----------------------------------------------------------
    /// The advertising id, asked of the platform once (an empty id is kept too).
    static std::string GetDeviceId();
    static std::string GetAdvertiseId() { return GetDeviceId(); }
    /// The model text up to its first ',', blanks and line ends as '_', URL-escaped; "none"
    /// for an empty model. Kept once made.
    static std::string GetDevice();
    /// The operating-system text, blanks and line ends as '_', URL-escaped. Kept once made.
    static std::string GetOS();
    /// SDK_INT of android.os.Build$VERSION; throws engine::JavaException off Android.
    static int GetAndroidSdkLevel();
    /// For model texts "iPhone10,3", "iPad7,1", "iPod9,1": the kind and the generation.
    static bool GetiOSDeviceType(iOSDeviceType& device_type, int& device_type_id);
    static bool fileAccess() { return true; }
    static std::string GetPersistentDataPath();
    static std::string GetStreamingAssetsPath();
    /// "jar:file://" + the application package path + "!/assets/".
    static std::string GetAssetPath();
    /// The %-escaping used for device and OS texts (blank as '+', lower-case hex).
    static std::string UrlEscape(std::string_view text);

    // --- time texts (Unix seconds shown as UTC clock time) --------------------------
    static std::string TimeFormat(long long time);
    static std::string SecToHMS(int sec);
    static std::string SecToHM(int sec);
    static std::string SecToDHMS(long long sec);
    static std::string SecToString(long long sec);
    static std::chrono::sys_seconds UnixTimeToDateTime(long long unix_time);
    static std::string SecToYMDHMS(long long unix_time);
    static std::string SecTo24HM(long long unix_time);
    static std::string SecTo24HMS(long long unix_time);
    static std::string GetHourTime(long long unix_time);
    static std::string GetMonthDayTimeTelve(long long unix_time);
    static std::string GetMonthDayTime(long long unix_time);
    static std::string GetYearMonthDayTime(long long unix_time);
    static std::string GetFormatTime(long long time);
    static std::string GetTimeString(long long unix_time);
    /// Formats with the letters yyyy MM MMM MMMM dd HH hh mm ss tt; other characters as
    /// they are.
    static std::string FormatDateTime(long long unix_time, std::string_view format);

    // --- numbers and texts -----------------------------------------------------------
    /// 1234 -> "1.23k" with point_length 2; "k", "m", "b", "t"; "999.99t" at 10^15 and up.
    static std::string LongValueToString(long long cur_value, int point_length);
    static std::string LongValueToCommaString(long long val);
    static std::string GetMd5(std::span<const std::uint8_t> md5_object);
    static std::string GetMd5(std::string_view md5_object);
    /// Both ends included.
    static int RandomRange(int min, int max);
    /// Halves go to the even neighbour.
    static engine::Vec3 Round(engine::Vec3 v);
    static std::string AddParam(std::nullptr_t) { return {}; }
    template <class T>
    static std::string AddParam(const T& val) {
        return "[" + ValueText(val) + "]";
    }
    /// "" for no list; else every AddParam text, no separator.
    static std::string AddParamList(const std::vector<std::string>* list);
    static std::vector<std::string> GetParamList(std::string_view name);

    // --- scene tree -------------------------------------------------------------------
    using Node = engine::SceneObject;
    static Node* GetTrans(Node* parentTrans, std::string_view name);
    /// No list (nullopt) for no root.
    static std::optional<std::vector<Node*>> GetAllTransContains(Node* parentTrans,
                                                                 std::string_view name);
    static std::vector<Node*> GetAllTrans(Node* root, std::string_view tran_name);
    static void GetAllTrans(Node* node, const std::vector<std::string>& needAddWidgetObj,
                            std::unordered_map<std::string, Node*>& res_hash);
    static bool IsInExcludeList(const std::vector<std::string>& exclude_names, Node* trans);
    static bool IsChild(const Node* parent, const Node* child);
    static std::string GetHierarchy(const Node* obj);
    static void SetLayer(Node* obj, int layer);
    static void SetActive(Node* obj, bool state);
    static void SetActiveChildren(Node* obj, bool state);
    static void SetActiveSelf(Node* obj, bool state);
    static bool GetActive(const Node* obj);
    static Node* AddChild(Node* parent);
    /// A copy of the template; under `parent` placed like AddChild(parent), its whole
    /// subtree on the parent's layer and switched on. Null when the template is missing.
    static Node* AddChild(Node* parent, const engine::TemplateRef& prefab);
    /// The first active camera that draws the layer (taken mod 32); null if none does.
    static engine::Camera* FindCameraForLayer(int layer);
    template <class T>
    static T* AddChild(Node* parent) {
        Node* child = AddChild(parent);
        child->SetName(GetName<T>());
        return child->AddComponent<T>();
    }
    /// The type's full name; the game's own namespace counts as none. A leading "UI" is
    /// removed, otherwise a leading "engine::".
    template <class T>
    static std::string GetName() {
        return TypeDisplayName(engine::detail::RawTypeName<T>());
    }
    static std::string TypeDisplayName(std::string_view fullName);
    template <class T>
    static T* FindInParents(const Node* obj) {
        return obj != nullptr ? obj->GetComponentInParent<T>() : nullptr;
    }
    template <class T>
    static T* FindInBrother(const Node* obj);
    template <class T>
    static T* GetOneWidget(const Node* node);
    template <class T>
    static void GetAllWidget(const Node* node, std::vector<T*>& res_list);
    template <class T>
    static std::vector<T*> FindActive() {
        return engine::SceneManager::FindObjectsOfType<T>(false);
    }
    /// The object named "UI_root", looked up again once the kept one is gone.
    static Node* UI_root();

    /// Forgets the kept texts, ids and objects (tests).
    static void ResetState();

private:
    template <class T>
    static std::string ValueText(const T& val) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(val));
        else if constexpr (std::is_same_v<T, bool>)
            return val ? "True" : "False";
        else if constexpr (std::is_integral_v<T>)
            return std::to_string(val);
        else if constexpr (std::is_floating_point_v<T>)
            return FloatText(static_cast<double>(val), sizeof(T) == sizeof(float));
        else
            return val.ToString();
    }
    static std::string FloatText(double value, bool single);
    static void ErrorLog(std::string_view text);
    template <class T>
    static T* FirstDepthFirst(const Node* node);

    inline static std::deque<Node*> m_queue_tran;
    inline static std::optional<std::string> _deviceId;
    inline static std::string m_device_desc;
    inline static std::string m_os_desc;
    inline static engine::Ref<Node> ui_root;
    inline static std::string S_STREAMING_ASSETS_PATH;
};

template <class T>
T* Util::FindInBrother(const Node* obj) {
    if (obj == nullptr) return nullptr;
    if (T* own = obj->GetComponent<T>()) return own;
    for (const Node* up = obj->parent(); up != nullptr; up = up->parent())
        if (T* found = up->GetComponentInChildren<T>()) return found;
    return nullptr;
}

template <class T>
T* Util::FirstDepthFirst(const Node* node) {
    if (T* own = node->GetComponent<T>()) return own;
    for (const auto& child : node->children())
        if (T* found = FirstDepthFirst<T>(child.get())) return found;
    return nullptr;
}

template <class T>
T* Util::GetOneWidget(const Node* node) {
    if (node == nullptr) {
        ErrorLog("Get one Widget trans null!!");
        return nullptr;
    }
    return FirstDepthFirst<T>(node);
}

template <class T>
void Util::GetAllWidget(const Node* node, std::vector<T*>& res_list) {
    if (node == nullptr) return;
    for (T* t : node->GetComponents<T>())
        res_list.push_back(t);
    for (const auto& child : node->children())
        GetAllWidget<T>(child.get(), res_list);
}

}  // namespace game
