import { InfoPage } from './InfoPage.tsx';
import type { ViewId } from '../state/viewIds.ts';

interface Props {
  setView: (view: ViewId) => void;
}

interface Article {
  title: string;
  posted: string;
  body: string;
}

const ARTICLES: readonly Article[] = [
  {
    title: 'KVX Novaro Project Launched!',
    posted: '10.23.2077',
    body:
      'Welcome, wanderers, to the new and improved Cinderwake Dialogue Creator! After almost two ' +
      'decades, the original PHP and MySQL project has been lovingly recreated from the ground up ' +
      'using modern web technologies. This "Novaro" version brings the classic tool to a new ' +
      'generation of storytellers with a slick, retro-futuristic interface inspired by ' +
      "Termak's finest terminals.",
  },
  {
    title: 'Gemini AI Integration',
    posted: '10.20.2077',
    body:
      "We've partnered with the brightest minds of the old world to integrate a powerful new " +
      'feature: AI-powered dialogue suggestions! By harnessing the power of ' +
      "Google's Gemini model, you can now get context-aware line suggestions for your " +
      'characters with the click of a button. Writing compelling, authentic dialogue has never ' +
      "been easier. Just don't ask it for the launch codes.",
  },
  {
    title: '.npd File Support Confirmed',
    posted: '10.15.2077',
    body:
      "For all you veteran users, we're happy to announce full support for importing your " +
      "legacy '.npd' dialogue files. Our new parser will read your old work and make it " +
      'available for editing in the new system. We believe in preserving history, even if ' +
      "it's digital. Your stories from the wasteland are safe with us.",
  },
];

export function NewsPage({ setView }: Props) {
  return (
    <InfoPage title="News & Updates" setView={setView}>
      {ARTICLES.map((article) => (
        <article className="news-article" key={article.title}>
          <h4 className="font-special-elite">{article.title}</h4>
          <p className="article-meta">POSTED: {article.posted}</p>
          <p className="article-body">{article.body}</p>
        </article>
      ))}
    </InfoPage>
  );
}
