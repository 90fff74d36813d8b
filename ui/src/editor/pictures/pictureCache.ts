// The pictures of the text by id: one fetch per picture, kept while the
// workspace is open. A failed fetch is forgotten so the next request retries.
import { textImageApi } from '../../api/api';

const fetches = new Map<string, Promise<string>>();
const loaded = new Map<string, string>();

export function pictureData(id: string): Promise<string> {
  let pending = fetches.get(id);
  if (!pending) {
    pending = textImageApi.getTextImage(id).then(
      (url) => {
        loaded.set(id, url);
        return url;
      },
      (reason) => {
        fetches.delete(id);
        throw reason;
      },
    );
    fetches.set(id, pending);
  }
  return pending;
}

export function loadedPicture(id: string): string | undefined {
  return loaded.get(id);
}

export function rememberPicture(id: string, url: string): void {
  loaded.set(id, url);
  fetches.set(id, Promise.resolve(url));
}

export function clearPictureCache(): void {
  fetches.clear();
  loaded.clear();
}
